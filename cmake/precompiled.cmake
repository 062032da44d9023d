# Precompiled headers (cmake/pch/): the platform's, the standard library's and
# the framework's headers are parsed once per build instead of once per
# translation unit. Four headers, each made by one target and reused by the
# targets whose compile flags are the same:
#   Framework.h       made by framework, used by skin_core
#   Skin.h            made by skin, used by the program, the tools and benches
#   FrameworkTests.h  made by testsupport, used by the framework's tests
#   SkinTests.h       made by skin_fixtures (tests/fixtures), used by every other test program
#
# The compiler uses a precompiled header only where the flags match the ones
# it was made with, and refuses it (warning "-Winvalid-pch", then parsing the
# headers as text) where a macro that was defined when it was made is not.
# So the target that makes a header defines no macro of its own; a macro one
# file needs goes on that file (set_source_files_properties).
set(LUMETRA_PCH_DIR ${CMAKE_SOURCE_DIR}/cmake/pch)

# lumetra_precompile(target HEADER) makes target's precompiled header from
# cmake/pch/HEADER.
function(lumetra_precompile target header)
  target_precompile_headers(${target} PRIVATE ${LUMETRA_PCH_DIR}/${header})
endfunction()

# lumetra_reuse_precompiled(target FROM) compiles target with the header that
# FROM made.
function(lumetra_reuse_precompiled target from)
  target_precompile_headers(${target} REUSE_FROM ${from})
endfunction()
