#pragma once

#include <QString>

// Versions in dotted-numeric order: 120.1 < 121.0 < 121.10; missing parts count as 0.
namespace ReleaseVersion {

// The value of the "version" field of a trusted comment of tab-separated "name:value" fields;
// empty when there is none.
QString fromComment(const QString &trustedComment);

// True when candidate is a later version than running. False when either is not a dotted
// number: without one, no version can be shown to be newer.
bool isNewer(const QString &candidate, const QString &running);

} // namespace ReleaseVersion
