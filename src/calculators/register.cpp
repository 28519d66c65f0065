#include "calculators/register.h"

#include "calculators/frmformulir.h"
#include "shell/dispatch.h"
#include "shell/features.h"

namespace calc {

void registerFeatures()
{
    shell::FeatureRegistry& registry = shell::FeatureRegistry::instance();
    registry.registerDialog(QLatin1String(shell::names::TaxForms), [](QWidget* owner) { return LoadFrmFormulir(owner); });
}

} // namespace calc
