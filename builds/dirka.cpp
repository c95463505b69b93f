// dirka: the column layouts fill each page down the columns.

#include "builds/run_on_host.h"
#include "listing/variant.h"

int main(int argc, char** argv) { return dirka::runOnHost(argc, argv, dirka::DownVariant); }
