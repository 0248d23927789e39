/*
 * Adds the school first, then the teacher who names it, then four classes under that teacher, and
 * returns the codes and labels used.
 */
#include "server/admin/demo_seed.h"

namespace server {

DemoSeed seedDemo(Storage& storage, const std::string& yearCode) {
    DemoSeed seed{School{"VELKARIA", "Escola do Velkaria"}, "velkri", {}};
    storage.addSchool(seed.school);
    storage.addTeacher(seed.teacherCode, "Professor do Velkaria", seed.school.code);
    for (const char* code : {"5A", "5B", "6A", "6B"}) {
        storage.addClass(seed.teacherCode, code, yearCode);
        // The label is built here: a yearCode of "26" gives "5A-26".
        seed.classLabels.push_back(std::string(code) + "-" + yearCode);
    }
    return seed;
}

}  // namespace server
