// Leak checker suppressions, read by LeakSanitizer when the tests run under
// AddressSanitizer; an unused function in any other build.
//
// Qt's widget and GUI libraries are built without exception clean-up: an exception that
// leaves an event handler through QApplication::notify skips the destructors of the
// toolkit's own temporaries on the way (a copy of the mouse event, an accessibility
// wrapper), a few hundred bytes per error box. The X11 platform keeps its session-bus
// connection to the end.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:QSinglePointEvent::QSinglePointEvent\n"
           "leak:QMutableEventPoint::detach\n"
           "leak:QAccessibleObject::QAccessibleObject\n"
           "leak:libdbus-1.so\n";
}

// Qt is built without frame pointers; only the slow unwinder finds the frames that the
// suppressions above name.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
