#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

// The donor pages of a backlink check as their list gives them.
namespace Backlinks {

struct Donor
{
    QUrl page;
    QUrl expected; // the acceptor page it should link to; empty when any will do
};

struct DonorList
{
    QList<Donor> donors;  // in list order, each page once
    QStringList problems; // one text a line that was left out
};

// One page a line ("page" or "page;expected target"); blank lines and lines starting with "#" are
// skipped, a page listed again is checked once (its first line counts), and a line whose page or
// target is not an http or https address is left out with a problem naming its number.
DonorList readDonors(QStringView text);

} // namespace Backlinks
