#pragma once

#include <QPixmap>

// The greeting window's seasonal picture, drawn here: a fir tree under falling snow at night.
namespace GreetingPicture {
inline constexpr int Width = 230;
inline constexpr int Height = 491;
QPixmap draw();
} // namespace GreetingPicture
