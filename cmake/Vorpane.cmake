# Shared build helpers: one shared library per source folder, sources found by glob
# so that adding a file needs no edit here.
set(VORPANE_LOGIC_LIBS "" CACHE INTERNAL "")
set(VORPANE_FORMS_LIBS "" CACHE INTERNAL "")
# What each room's row reaches, by room; a name without an entry is an outside library.
get_cmake_property(cached CACHE_VARIABLES)
foreach(v IN LISTS cached)
  if(v MATCHES "^VORPANE_REACH_")
    unset(${v} CACHE)
  endif()
endforeach()

set(VORPANE_QT_PCH <QtCore/QString> <QtCore/QList> <QtCore/QDateTime> <QtCore/QHash> <QtCore/QObject>
    <memory> <vector> <string> <functional>)

function(vorpane_pch target)
  target_precompile_headers(${target} PRIVATE ${VORPANE_QT_PCH})
endfunction()

# The rooms' libraries share their flags, so the Qt header is compiled once for all logic
# libraries and once for all forms libraries instead of once a library.
add_library(vorpane_pch_logica STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(vorpane_pch_logica PRIVATE Qt6::Core)
vorpane_pch(vorpane_pch_logica)
add_library(vorpane_pch_forms STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(vorpane_pch_forms PRIVATE Qt6::Widgets)
target_precompile_headers(vorpane_pch_forms PRIVATE ${VORPANE_QT_PCH} <QtWidgets/QWidget> <QtWidgets/QDialog>)

# Qt's moc step does not notice a header that a re-glob adds (its timestamp depends only
# on the headers it saw last time), so an incremental build would miss the new moc file.
# When a target's source list changes, its moc timestamp is removed to force the step.
function(vorpane_autogen_watch target files)
  string(JOIN "\n" conteudo ${files})
  set(lista ${CMAKE_BINARY_DIR}/autogen-watch/${target}.txt)
  set(anterior "")
  if(EXISTS ${lista})
    file(READ ${lista} anterior)
  endif()
  if(NOT anterior STREQUAL conteudo)
    file(WRITE ${lista} "${conteudo}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# A room is a shared library linked with undefined symbols refused: a call into a room its
# row does not reach fails to link, as an include across the table fails the layering check.
# Shared libraries also keep the links small: each test program links the rooms' few dozen
# libraries instead of copying every object into itself.
function(vorpane_sala target)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME vorpane_${target}
    DEFINE_SYMBOL ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/salas)
  target_link_options(${target} PRIVATE LINKER:--no-undefined)
endfunction()

# vorpane_folder(NAME DIR DEPS): DIR/*.cpp -> NAME, DIR/forms/*.cpp -> NAME_forms.
# DEPS is the room's row: the rooms (earlier NAMEs) it may use, and outside libraries. The
# logic library links exactly those; the forms library links its logic library and the forms
# libraries of every room the row reaches.
function(vorpane_folder name dir deps)
  file(GLOB logic_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  file(GLOB forms_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/forms/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/forms/*.h)
  set(links "")
  set(reach "")
  foreach(d IN LISTS deps)
    if(DEFINED VORPANE_REACH_${d})
      list(APPEND reach ${d} ${VORPANE_REACH_${d}})
      if(TARGET ${d})
        list(APPEND links ${d})
      endif()
    else()
      list(APPEND links ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(VORPANE_REACH_${name} "${reach}" CACHE INTERNAL "")
  set(logic_cpp ${logic_src})
  list(FILTER logic_cpp INCLUDE REGEX "\\.cpp$")
  set(forms_cpp ${forms_src})
  list(FILTER forms_cpp INCLUDE REGEX "\\.cpp$")
  if(logic_cpp)
    add_library(${name} SHARED ${logic_src})
    vorpane_sala(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${FIREBIRD_INCLUDE_DIR})
    target_link_libraries(${name} PUBLIC Qt6::Core ${links})
    target_precompile_headers(${name} REUSE_FROM vorpane_pch_logica)
    vorpane_autogen_watch(${name} "${logic_src}")
    set(VORPANE_LOGIC_LIBS ${VORPANE_LOGIC_LIBS} ${name} CACHE INTERNAL "")
  endif()
  if(forms_cpp)
    add_library(${name}_forms SHARED ${forms_src})
    vorpane_sala(${name}_forms)
    target_include_directories(${name}_forms PUBLIC ${CMAKE_SOURCE_DIR})
    set(forms_deps Qt6::Widgets)
    if(TARGET ${name})
      list(APPEND forms_deps ${name})
    else()
      list(APPEND forms_deps Qt6::Core ${links})
    endif()
    foreach(r IN LISTS reach)
      if(TARGET ${r}_forms)
        list(APPEND forms_deps ${r}_forms)
      endif()
    endforeach()
    target_link_libraries(${name}_forms PUBLIC ${forms_deps})
    target_precompile_headers(${name}_forms REUSE_FROM vorpane_pch_forms)
    vorpane_autogen_watch(${name}_forms "${forms_src}")
    set(VORPANE_FORMS_LIBS ${VORPANE_FORMS_LIBS} ${name}_forms CACHE INTERNAL "")
  endif()
endfunction()

# Everything the program is made of, for the executable, the tests and the benchmarks.
function(vorpane_link_all target)
  target_link_libraries(${target} PRIVATE ${VORPANE_FORMS_LIBS} ${VORPANE_LOGIC_LIBS} Qt6::Widgets)
endfunction()
