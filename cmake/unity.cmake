# Unity builds: several source files of a target compiled as one translation
# unit. A unit loads its precompiled header once (a header of 150-200 MB that
# the compiler maps and partly touches page by page) and emits the inline and
# template functions of the headers it uses once, where each file compiled on
# its own did both again.
#
# lumetra_unity_batches(target FILES_PER_UNIT n)
# Compiles target's sources in units of at most n files. A unit takes files
# of one folder only, so that it stays within one subsystem; a folder's files
# are shared out evenly among as few units as that size allows, in the order
# of their names. A file whose SKIP_UNITY_BUILD_INCLUSION is set before the
# call is compiled on its own, as is one with compile flags, definitions or
# include folders of its own.
#
# The size, measured on the framework and the library: compiled file by file
# they took 720 s of processor time, in units of 4 files 445 s, of 8 360 s, of
# 16 331 s, a folder whole 311 s (with one unit of two minutes, which alone
# sets the end of a build on two cores). But a program takes the whole object
# of a unit from a static library when it needs one function of it, and with
# it whatever that unit needs: a test program that took 11 MB of code took
# 19 MB from units of 4 or 8 files, and its link 1.5 times as long; from units
# of 16 a link took a quarter longer again, the linker's work growing with the
# sections of one object. Units of 8 cost the least of both.
#
# The files of one unit share one scope: a name that two of them give a helper
# of their own (in an unnamed namespace, or static) must differ, and a
# "using namespace" reaches the files after it. Classes that register
# themselves from their own file's static initialisers still do, in the order
# of the files within the unit.
function(lumetra_unity_batches target)
  cmake_parse_arguments(U "" "FILES_PER_UNIT" "" ${ARGN})
  if(NOT U_FILES_PER_UNIT OR U_FILES_PER_UNIT LESS 1)
    message(FATAL_ERROR "lumetra_unity_batches(${target}): FILES_PER_UNIT n is needed")
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  # The files that may join a unit, by folder.
  set(folders)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${source_dir}")
    # CMake itself keeps a file with flags of its own out of every unit.
    set(alone FALSE)
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value "${path}" ${property})
      if(value)
        set(alone TRUE)
      endif()
    endforeach()
    if(alone)
      continue()
    endif()
    get_filename_component(folder "${path}" DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT key IN_LIST folders)
      list(APPEND folders ${key})
      set(folder_name_${key} "${folder}")
      set(files_${key})
    endif()
    list(APPEND files_${key} "${path}")
  endforeach()
  foreach(key IN LISTS folders)
    set(files ${files_${key}})
    list(SORT files)
    list(LENGTH files count)
    # As few units as the size allows, their sizes differing by one at most.
    math(EXPR units "(${count} + ${U_FILES_PER_UNIT} - 1) / ${U_FILES_PER_UNIT}")
    file(RELATIVE_PATH folder_label "${CMAKE_SOURCE_DIR}" "${folder_name_${key}}")
    string(MAKE_C_IDENTIFIER "${folder_label}" folder_label)
    set(index 0)
    foreach(path IN LISTS files)
      math(EXPR unit "${index} * ${units} / ${count}")
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
        PROPERTIES UNITY_GROUP "${folder_label}_${unit}")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
