# The converter core's sources, relative to the source root: listed once for quembra_core and
# for the fuzz target, which compiles them on its own with clang.
set(QUEMBRA_CORE_SOURCES
  export_lib/CFeldbeschreibung.cpp
  export_lib/CSatzKonverter.cpp
  export_lib/DescriptionRows.cpp
  export_lib/LoadFeldbeschreibungen.cpp
  export_lib/NumberText.cpp
  export_lib/QuembraMessages.cpp
  export_lib/TextLines.cpp
  export_lib/Windows1252Case.cpp)
