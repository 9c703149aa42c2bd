#pragma once

#include <QString>

// What a thematic search run is asked for, as the window and sitelark-cli make it.
struct SearchRequest
{
    bool yandex = true; // the only engine a run drives
    QString query;
    int depth = 0;   // further result pages after the first; below 1, the first page alone
    int shag_pg = 0; // the page progress step

    // The request for the query and depth, with the step that goes with the depth. Throws Error
    // when the depth is 0.
    static SearchRequest checked(const QString &query, int depth, bool yandex = true);
};
