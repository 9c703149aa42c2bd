#pragma once

#include "crawl/rowformat.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

// Option values that several commands read.
namespace Cli {

// The option's whole number from least to most, or the fallback when it is not given; throws Error
// (bad usage) naming the option otherwise.
int readNumber(const QCommandLineParser &parser, const QCommandLineOption &option, int fallback, int least, int most);
// The results format the option names ("csv", "tsv", "jsonl"), CSV when it is not given.
Crawl::Format readFormat(const QCommandLineParser &parser, const QCommandLineOption &option);

} // namespace Cli
