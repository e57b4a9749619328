// Compiled by the layer checks (lf_layer_check) with one library's include root: LF_SEES must be
// reachable, LF_NOT_SEES must not.
#if !__has_include(LF_SEES)
#error "a header the library may use is not reachable from its include root"
#endif
#if __has_include(LF_NOT_SEES)
#error "a header outside the library's layer is reachable from its include root"
#endif
