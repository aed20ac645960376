foreach(t IN ITEMS tables_test world_test frame_test pacing_test)
  portalwalk_unit_test(${t})
endforeach()
