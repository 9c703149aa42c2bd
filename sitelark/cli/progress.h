#pragma once

#include <QString>

namespace Cli {

// One line of progress on standard error, each text replacing the last, shown only when standard
// error is a terminal; the line is cleared when the progress ends.
class Progress
{
public:
    Progress();
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    void show(const QString &text);
    // Clears the line, so that a message can take it; the next show() draws it again.
    void clear();

private:
    bool m_enabled = false;
    bool m_shown = false;
};

} // namespace Cli
