#pragma once

#include <QString>

// One element of a document's link collection, in document order.
struct LinkRecord
{
    QString address; // as the browser resolved it: absolute
    QString rel;     // empty when the element has none
};
