# The libraries the executable links. Extend as subsystems land.
set(VESTARA_APP_LIBS)
