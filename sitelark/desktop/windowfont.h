#pragma once

// The windows are laid out for Tahoma. Systems without it get Wine's free copy.
namespace WindowFont {

// Registers /usr/share/wine/fonts/tahoma.ttf and tahomabd.ttf with the application when the system
// has no Tahoma family of its own. Returns whether Tahoma is available afterwards. Safe to call again.
bool registerTahoma();

} // namespace WindowFont
