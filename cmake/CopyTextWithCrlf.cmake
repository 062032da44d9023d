# cmake -DSOURCE=FILE -DTARGET=FILE -P CopyTextWithCrlf.cmake
# Copies a text file with Windows line ends, so that it reads well in any
# Windows text viewer beside the program it belongs to.
file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TARGET}.part" "${text}")
file(RENAME "${TARGET}.part" "${TARGET}")
