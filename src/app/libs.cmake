# The libraries the executable links. Extend as subsystems land.
set(VESTARA_APP_LIBS vestara_shell vestara_regulations vestara_output vestara_searchservices vestara_regviewers
    vestara_calculators vestara_treaties vestara_rates vestara_libraries vestara_updatewindow)

# The functions that plug a subsystem's feature openers and dialogs into the main window's
# dispatch (see src/shell/features.h), each written "header=function", for example
#   "regulations/register.h=regulations::registerFeatures"
# The executable calls them in this order before start-up.
set(VESTARA_APP_REGISTRATIONS
    "regulations/register.h=regulations::registerFeatures"
    "search/services.h=search::registerSearchServices"
    "regulations/viewersregister.h=regulations::registerViewers"
    "calculators/register.h=calculators::registerFeatures"
    "treaties/register.h=treaties::registerFeatures"
    "rates/register.h=rates::registerFeatures"
    "libraries/register.h=libraries::registerFeatures"
    "update/updatewindowregister.h=update::registerUpdateWindow")
