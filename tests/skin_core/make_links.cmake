# Prepares, or with -DCLEAN=1 removes, the folder in which the unpacking test
# finds symbolic links standing under entry names: the host makes them, as
# Wine cannot. out/live.bmp points at secret.txt beside the folder, out/dangling.bmp
# at outside.bmp, which does not exist.
file(REMOVE_RECURSE "${DIR}")
if(NOT CLEAN)
  file(MAKE_DIRECTORY "${DIR}/out")
  file(WRITE "${DIR}/secret.txt" "secret")
  file(CREATE_LINK "${DIR}/secret.txt" "${DIR}/out/live.bmp" SYMBOLIC)
  file(CREATE_LINK "${DIR}/outside.bmp" "${DIR}/out/dangling.bmp" SYMBOLIC)
  file(CREATE_LINK "${DIR}" "${DIR}/out/folder.bmp" SYMBOLIC)
endif()
