#pragma once

#include <QStringView>
#include <string_view>

// Whether the text contains the part, letter case counting. The standard library's search: on
// texts as short as addresses it is several times quicker than the one behind QString::contains.
inline bool containsText(QStringView text, QStringView part)
{
    const auto standard = [](QStringView s) { return std::u16string_view(s.utf16(), size_t(s.size())); };
    return standard(text).find(standard(part)) != std::u16string_view::npos;
}
