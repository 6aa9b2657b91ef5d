# Checks that a failing step is reported and does not stop the run: the
# button does not exist, so the click must fail.
! click NoSuchButton
! expect scene == "Nowhere"
expect scene == "Loading"
