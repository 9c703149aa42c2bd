#pragma once

#include <QString>

// Versions in dotted-numeric order: 120.1 < 121.0 < 121.10; missing parts count as 0.
namespace ReleaseVersion {

// The value of the field of that name in a trusted comment of "name:value" fields separated by
// tabs or spaces; empty when there is none.
QString commentField(const QString &trustedComment, QLatin1StringView name);
// The value of the "version" field.
inline QString fromComment(const QString &trustedComment)
{
    return commentField(trustedComment, QLatin1StringView("version"));
}

// True when candidate is a later version than running. False when either is not a dotted
// number: without one, no version can be shown to be newer.
bool isNewer(const QString &candidate, const QString &running);

} // namespace ReleaseVersion
