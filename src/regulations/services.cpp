#include "regulations/services.h"

#include "common/files.h"

namespace regulations {

namespace {
RegulationServices defaults()
{
    RegulationServices s;
    s.openPdf = [](const QString& path) { return vestara::ShellOpen(path); };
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
