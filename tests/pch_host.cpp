// Nothing of its own: the target built from this file holds the precompiled
// headers the test suites reuse (cmake/SphereTest.cmake, sphere_test_pch).
