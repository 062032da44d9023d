# Writes the main form's description twice for bench_skinswitch, each under
# the class the bench reads it into: as the program carries it
# (TSkinnedMainForm.form) and with its skin manager switched off
# (TPlainMainForm.form).
#   cmake -DSOURCE=<main form description> -DOUT_DIR=<folder> -P bench_skinswitch_forms.cmake
file(READ "${SOURCE}" text)
string(REGEX REPLACE "(\n  object sSkinManager1: TsSkinManager\r?\n)" "\\1    Active = False\n" plain "${text}")
if(plain STREQUAL text)
  message(FATAL_ERROR "${SOURCE}: no skin manager sSkinManager1 to switch off")
endif()
file(WRITE "${OUT_DIR}/TSkinnedMainForm.form" "${text}")
file(WRITE "${OUT_DIR}/TPlainMainForm.form" "${plain}")
