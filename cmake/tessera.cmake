# The shared library tessera (libtessera.so): the folders built per edition (cmake/layers.txt)
# compiled a second time with ORVANE_LIBRARY_EDITION (core/edition.h turns it into kLibraryEdition,
# the earlier build of the same objects), the objects of library/ that only the library carries, and
# the whole platform layer. It links nothing of Orvane, and Orvane links nothing of it; every symbol
# stays exported (nm -D libtessera.so lists the objects).
set(tessera_objects)
foreach(folder IN LISTS ORVANE_EDITION_LAYERS)
  orvane_layer_target_suffix(${folder} name)
  list(APPEND tessera_objects $<TARGET_OBJECTS:tessera_${name}>)
endforeach()
foreach(folder IN LISTS ORVANE_ONCE_LAYERS)
  orvane_layer_target_suffix(${folder} name)
  list(APPEND tessera_objects $<TARGET_OBJECTS:orvane_${name}_objects>)
endforeach()
add_library(tessera SHARED ${tessera_objects})
target_include_directories(tessera PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(tessera PUBLIC ORVANE_LIBRARY_EDITION)
target_link_libraries(tessera PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport
                      PRIVATE ${ORVANE_PLATFORM_LINKS})
target_link_options(tessera PRIVATE "LINKER:--no-undefined")
qt_add_resources(tessera tessera_navigation_pictures PREFIX /navigation BASE ${NAV_PICTURE_DIR} FILES ${NAV_PICTURES})
# The pictures of the library's own buttons, drawn at build time by the same tool (":/library/...").
set(LIBRARY_PICTURE_DIR ${CMAKE_BINARY_DIR}/generated/library)
set(LIBRARY_PICTURES)
foreach(n IN ITEMS add close backup cancel delete next filesave)
  list(APPEND LIBRARY_PICTURES ${LIBRARY_PICTURE_DIR}/${n}.png)
endforeach()
add_custom_command(OUTPUT ${LIBRARY_PICTURES} COMMAND draw_pictures --library ${LIBRARY_PICTURE_DIR}
                   DEPENDS draw_pictures COMMENT "Drawing the library's button pictures" VERBATIM)
qt_add_resources(tessera tessera_library_pictures PREFIX /library BASE ${LIBRARY_PICTURE_DIR} FILES ${LIBRARY_PICTURES})
