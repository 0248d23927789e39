/*
 * Serves one fixed Portuguese page, with its style inline so that showing it needs no second
 * request.
 */
#include "server/endpoints/endpoints.h"

namespace server {

const std::string& menuPage() {
    // Built on the first call, which C++ makes thread-safe, and then shared: the returned
    // reference stays valid while the program runs.
    static const std::string page = R"html(<!DOCTYPE html>
<html lang="pt-PT">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Velkaria — serviço local</title>
<style>
body { font-family: "DejaVu Sans", sans-serif; max-width: 40em; margin: 3em auto; padding: 0 1em; line-height: 1.5; color: #223; }
h1 { color: #2a5d9f; }
</style>
</head>
<body>
<h1>Velkaria</h1>
<p>Esta é a versão local da plataforma de aprendizagem Velkaria, que corre neste computador
para a aplicação <strong>Múltiplos e Divisores</strong>.</p>
<p>Aqui os alunos registam-se, entram com o seu utilizador e guardam o seu progresso,
mas tudo fica apenas neste computador: não há menu principal da plataforma, nem envio de
mensagens de correio eletrónico.</p>
</body>
</html>
)html";
    return page;
}

}  // namespace server
