# Empty dependencies file for mv90_tests.
# This may be replaced when dependencies are built.
