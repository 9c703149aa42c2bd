/*
 * Builds a search request, rejecting depth 0 before it is used as a divisor.
 */
#include "thematic/searchrequest.h"

#include "base/error.h"

#include <QCoreApplication>

SearchRequest SearchRequest::checked(const QString &query, int depth, bool yandex)
{
    if (depth == 0)
        throw Error(QCoreApplication::translate("SearchRequest",
                                                "Глубина поиска не может быть равна 0: укажите, сколько страниц "
                                                "результатов просмотреть после первой."));
    // Integer division rounds the step down: depth 3 gives 33, and a depth above 100 gives 0.
    return {yandex, query, depth, 100 / depth};
}
