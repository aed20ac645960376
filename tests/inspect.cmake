# The overhead map, the walk's record and the frozen frame built step by step.
portalwalk_unit_test(inspect_test)
