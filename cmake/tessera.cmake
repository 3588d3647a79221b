# The shared library tessera (libtessera.so): the same engine and application objects compiled a
# second time with ORVANE_LIBRARY_EDITION (runtime/edition.h turns it into kLibraryEdition, the
# earlier build of the same objects), the runtime layer with its core pieces, and the objects of
# library/ that only the library carries. It links nothing of Orvane, and Orvane links nothing of it; every symbol stays
# exported (nm -D libtessera.so lists the objects).
add_library(tessera_engine OBJECT ${ENGINE_SRC})
add_library(tessera_objects OBJECT ${OBJECTS_SRC})
foreach(t IN ITEMS tessera_engine tessera_objects)
  target_link_libraries(${t} PRIVATE orvane_runtime orvane_core)
  target_compile_definitions(${t} PRIVATE ORVANE_LIBRARY_EDITION)
  set_target_properties(${t} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endforeach()
orvane_sources(LIBRARY_SRC library)
add_library(tessera SHARED ${LIBRARY_SRC} $<TARGET_OBJECTS:tessera_engine> $<TARGET_OBJECTS:tessera_objects>)
target_include_directories(tessera PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(tessera PUBLIC ORVANE_LIBRARY_EDITION)
target_link_libraries(tessera PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport
                      PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,orvane_runtime>")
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
