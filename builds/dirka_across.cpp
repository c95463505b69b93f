// dirka-across: the column layouts fill the lines from left to right.

#include "builds/run_on_host.h"
#include "listing/variant.h"

int main(int argc, char** argv) { return dirka::runOnHost(argc, argv, dirka::AcrossVariant); }
