/*
 * Holds the one program-wide services table, built on first use with only the PDF opener filled.
 * resetServices rebuilds it from the same defaults.
 */
#include "regulations/services.h"

#include "common/files.h"

namespace regulations {

namespace {
RegulationServices defaults()
{
    RegulationServices s;
    s.openPdf = [](const QString& path, std::function<void()> failed) { common::ShellOpen(path, std::move(failed)); };
    return s;
}
} // namespace

RegulationServices& services()
{
    static RegulationServices s = defaults();
    return s;
}

void resetServices()
{
    services() = defaults();
}

} // namespace regulations
