/*
 * Registers four dialog factories with the shell's feature registry singleton, each keyed by a
 * shell name and called with the owner widget to build a new dialog. The monthly and final-period
 * entries build the same PPh 21 dialog class and differ only in the window kind they pass in.
 */
#include "calculators/register.h"

#include "calculators/frmformulir.h"
#include "calculators/frmkalkulatorpph21.h"
#include "calculators/frmkalkulatorstd2009.h"
#include "shell/dispatch.h"
#include "shell/features.h"

namespace calculators {

void registerFeatures()
{
    shell::FeatureRegistry& registry = shell::FeatureRegistry::instance();
    registry.registerDialog(QLatin1String(shell::names::TaxForms), [](QWidget* owner) { return LoadFrmFormulir(owner); });
    // The calculators' loads cannot fail: they read nothing.
    registry.registerDialog(QLatin1String(shell::names::StandardCalculator), [](QWidget* owner) {
        return std::unique_ptr<QDialog>(new FrmKalkulatorStd2009(owner));
    });
    // The Pph21Window value is the only thing that picks which worksheet the dialog runs.
    registry.registerDialog(QLatin1String(shell::names::MonthlyCalculator), [](QWidget* owner) {
        return std::unique_ptr<QDialog>(new FrmKalkulatorPph21(Pph21Window::Monthly, owner));
    });
    registry.registerDialog(QLatin1String(shell::names::FinalPeriodCalculator), [](QWidget* owner) {
        return std::unique_ptr<QDialog>(new FrmKalkulatorPph21(Pph21Window::FinalPeriod, owner));
    });
}

} // namespace calculators
