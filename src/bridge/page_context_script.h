#ifndef TAVRIN_BRIDGE_PAGE_CONTEXT_SCRIPT_H_
#define TAVRIN_BRIDGE_PAGE_CONTEXT_SCRIPT_H_

#include <string>
#include <string_view>

// The collector closed after the token: the string, the request and the
// function.
inline constexpr std::string_view kPageContextScriptTail =
    "',snapshot}),onSuccess:()=>{},onFailure:()=>{}});}})();";

// The script that collects a tab's page and delivers it under |token|. The
// token goes in unescaped: a page-context token is digits, "-" and a tab id
// (letters, digits, "-" and "_").
std::string BuildPageContextScript(std::string_view token);

#endif  // TAVRIN_BRIDGE_PAGE_CONTEXT_SCRIPT_H_
