// The one source of the libraries that only carry a shared precompiled header.
