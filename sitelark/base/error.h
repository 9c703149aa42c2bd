#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the program: a failure with the text the user sees.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) { }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};
