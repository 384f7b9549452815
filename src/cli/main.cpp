#include <core/Version.h>
#include <cstdio>

int main(int, char **)
{
    std::puts(zorvat::fileVersionText().toUtf8().constData());
    return 0;
}
