/*
 * Builds a response from the style text embedded in the program, labelled as UTF-8 CSS.
 */
#include <string_view>

#include "server/teacher/page_handlers.h"

namespace server {

namespace embedded {
extern const std::string_view teacherStyle;
}

namespace pages {

HttpResponse styleSheet() {
    HttpResponse response;
    response.contentType = "text/css; charset=utf-8";
    response.body = embedded::teacherStyle;
    return response;
}

}  // namespace pages
}  // namespace server
