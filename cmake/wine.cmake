# The cross build's test programs run as Windows programs under Wine, in a
# throwaway prefix inside the build folder (scripts/wine-run.sh makes it).
set(AMPDESK_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh ${AMPDESK_WINE_PREFIX})
