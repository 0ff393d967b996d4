# The parameter-file reader and the parameter tables, relative to the source root: listed once
# for the engine library and for the fuzz target, which compiles them on its own with clang.
set(RANVOLD_PARAM_FILE_SOURCES
  tax_engine/CBlowfishCipher.cpp
  tax_engine/CDoubleBuffering.cpp
  tax_engine/CParamFileDecoder.cpp
  tax_engine/CQELParam.cpp
  tax_engine/CQELParamBundeslaender.cpp
  tax_engine/CQELParamFinanzaemter.cpp
  tax_engine/CQELParamLohnGehalt.cpp
  tax_engine/CQELParamSVGruppen.cpp
  tax_engine/CQELParamSVSaetze.cpp
  tax_engine/CSHA.cpp
  tax_engine/ParamFileKey.cpp
  tax_engine/ParamTokenizer.cpp)
