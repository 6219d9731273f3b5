/* The SVF grammar. Each statement's action runs as soon as the statement is complete; after a
   syntax error or a failed statement the only recovery, `error TOKEN_SVF_EOF`, skips every
   token up to the end of the file. */

%define api.pure full
%define api.prefix {svf}
%define parse.error verbose
%parse-param {tobrine::svf::TranslationContext* ctx} {void* scanner}
%lex-param {void* scanner}

%code requires {
#include <string>
#include "svf/translation_context.h"
}

%code provides {
#include "svf/token_dump.h"  // tokenDisplayName, defined below
int svflex(SVFSTYPE* value, void* scanner);
}

%code {
void svferror(tobrine::svf::TranslationContext* ctx, void* scanner, const char* text);

using tobrine::svf::ClockCount;
using tobrine::svf::ClockKind;
using tobrine::svf::Opcode;
using tobrine::svf::ScanCommand;
using tobrine::svf::ScanParam;
}

%union {
    double number;
    int token;
    int text;
    tobrine::svf::ClockCount clocks;
    tobrine::svf::RuntestTimes times;
}

%token TOKEN_SVF_EOF 0
%token IDENTIFIER
%token <number> NUMBER
%token <text> HEXA_NUM
%token VECTOR_STRING
%token TOKEN_EMPTY TOKEN_ENDDR TOKEN_ENDIR TOKEN_FREQUENCY TOKEN_HZ
%token TOKEN_STATE TOKEN_RESET TOKEN_IDLE TOKEN_TDI TOKEN_TDO
%token TOKEN_MASK TOKEN_SMASK TOKEN_TRST TOKEN_ON TOKEN_OFF TOKEN_Z
%token TOKEN_ABSENT TOKEN_HDR TOKEN_HIR TOKEN_SDR TOKEN_SIR TOKEN_TDR
%token TOKEN_TIR TOKEN_PIO TOKEN_PIOMAP TOKEN_IN TOKEN_OUT TOKEN_INOUT
%token TOKEN_H TOKEN_L TOKEN_U TOKEN_D TOKEN_X TOKEN_RUNTEST
%token TOKEN_MAXIMUM TOKEN_SEC TOKEN_TCK TOKEN_SCK TOKEN_ENDSTATE
%token TOKEN_IRPAUSE TOKEN_IRSHIFT TOKEN_IRUPDATE TOKEN_IRSELECT
%token TOKEN_IREXIT1 TOKEN_IREXIT2 TOKEN_IRCAPTURE TOKEN_DRPAUSE
%token TOKEN_DRSHIFT TOKEN_DRUPDATE TOKEN_DRSELECT TOKEN_DREXIT1
%token TOKEN_DREXIT2 TOKEN_DRCAPTURE

%type <token> stable_state all_states trst_mode runtest_run_state_opt runtest_end_state_opt
%type <clocks> runtest_clk_count
%type <times> runtest_time runtest_time_opt
%type <number> runtest_max_time_opt

%destructor { ctx->releaseValue($$); } <text>

%start line

%%

line
    : %empty
    | line svf_statement
    | error TOKEN_SVF_EOF
    ;

svf_statement
    : TOKEN_ENDIR stable_state ';'  { if (!ctx->endState(Opcode::EndIr, $2)) YYERROR; }
    | TOKEN_ENDDR stable_state ';'  { if (!ctx->endState(Opcode::EndDr, $2)) YYERROR; }
    | TOKEN_FREQUENCY ';'           { if (!ctx->frequency(std::nullopt)) YYERROR; }
    | TOKEN_FREQUENCY NUMBER TOKEN_HZ ';'  { if (!ctx->frequency($2)) YYERROR; }
    | TOKEN_HDR NUMBER { ctx->beginScan(ScanCommand::Hdr, $2); } ths_param_list ';'
        { if (!ctx->endScan()) YYERROR; }
    | TOKEN_HIR NUMBER { ctx->beginScan(ScanCommand::Hir, $2); } ths_param_list ';'
        { if (!ctx->endScan()) YYERROR; }
    | TOKEN_PIOMAP '(' direction IDENTIFIER piomap_rec ')' ';'  { ctx->pioMap(); YYERROR; }
    | TOKEN_PIO VECTOR_STRING ';'   { ctx->pio(); YYERROR; }
    | TOKEN_RUNTEST runtest_run_state_opt runtest_clk_count runtest_time_opt
      runtest_end_state_opt ';'
        { if (!ctx->runtest($2, $3, $4, $5)) YYERROR; }
    | TOKEN_RUNTEST runtest_run_state_opt runtest_time runtest_end_state_opt ';'
        { if (!ctx->runtest($2, std::nullopt, $3, $4)) YYERROR; }
    | TOKEN_SDR NUMBER { ctx->beginScan(ScanCommand::Sdr, $2); } ths_param_list ';'
        { if (!ctx->endScan()) YYERROR; }
    | TOKEN_SIR NUMBER { ctx->beginScan(ScanCommand::Sir, $2); } ths_param_list ';'
        { if (!ctx->endScan()) YYERROR; }
    | TOKEN_STATE path_states stable_state ';'  { if (!ctx->state($3)) YYERROR; }
    | TOKEN_TDR NUMBER { ctx->beginScan(ScanCommand::Tdr, $2); } ths_param_list ';'
        { if (!ctx->endScan()) YYERROR; }
    | TOKEN_TIR NUMBER { ctx->beginScan(ScanCommand::Tir, $2); } ths_param_list ';'
        { if (!ctx->endScan()) YYERROR; }
    | TOKEN_TRST trst_mode ';'      { if (!ctx->trst(static_cast<std::uint8_t>($2))) YYERROR; }
    ;

ths_param_list
    : %empty
    | ths_param_list ths_opt_param
    ;

ths_opt_param
    : TOKEN_TDI HEXA_NUM    { ctx->scanParam(ScanParam::Tdi, $2); }
    | TOKEN_TDO HEXA_NUM    { ctx->scanParam(ScanParam::Tdo, $2); }
    | TOKEN_MASK HEXA_NUM   { ctx->scanParam(ScanParam::Mask, $2); }
    | TOKEN_SMASK HEXA_NUM  { ctx->scanParam(ScanParam::Smask, $2); }
    ;

stable_state
    : TOKEN_RESET    { $$ = TOKEN_RESET; }
    | TOKEN_IDLE     { $$ = TOKEN_IDLE; }
    | TOKEN_DRPAUSE  { $$ = TOKEN_DRPAUSE; }
    | TOKEN_IRPAUSE  { $$ = TOKEN_IRPAUSE; }
    ;

runtest_run_state_opt
    : %empty        { $$ = -1; }
    | stable_state  { $$ = $1; }
    ;

runtest_clk_count
    : NUMBER TOKEN_TCK  { $$ = ClockCount{$1, ClockKind::Tck}; }
    | NUMBER TOKEN_SCK  { $$ = ClockCount{$1, ClockKind::Sck}; }
    ;

runtest_time_opt
    : %empty        { $$ = tobrine::svf::RuntestTimes{0, 0}; }
    | runtest_time  { $$ = $1; }
    ;

runtest_time
    : NUMBER TOKEN_SEC runtest_max_time_opt  { $$ = tobrine::svf::RuntestTimes{$1, $3}; }
    ;

runtest_max_time_opt
    : %empty                            { $$ = 0; }
    | TOKEN_MAXIMUM NUMBER TOKEN_SEC    { $$ = $2; }
    ;

runtest_end_state_opt
    : %empty                        { $$ = -1; }
    | TOKEN_ENDSTATE stable_state   { $$ = $2; }
    ;

all_states
    : TOKEN_RESET      { $$ = TOKEN_RESET; }
    | TOKEN_IDLE       { $$ = TOKEN_IDLE; }
    | TOKEN_DRSELECT   { $$ = TOKEN_DRSELECT; }
    | TOKEN_DRCAPTURE  { $$ = TOKEN_DRCAPTURE; }
    | TOKEN_DRSHIFT    { $$ = TOKEN_DRSHIFT; }
    | TOKEN_DRPAUSE    { $$ = TOKEN_DRPAUSE; }
    | TOKEN_DREXIT1    { $$ = TOKEN_DREXIT1; }
    | TOKEN_DREXIT2    { $$ = TOKEN_DREXIT2; }
    | TOKEN_DRUPDATE   { $$ = TOKEN_DRUPDATE; }
    | TOKEN_IRSELECT   { $$ = TOKEN_IRSELECT; }
    | TOKEN_IRCAPTURE  { $$ = TOKEN_IRCAPTURE; }
    | TOKEN_IRSHIFT    { $$ = TOKEN_IRSHIFT; }
    | TOKEN_IRPAUSE    { $$ = TOKEN_IRPAUSE; }
    | TOKEN_IREXIT1    { $$ = TOKEN_IREXIT1; }
    | TOKEN_IREXIT2    { $$ = TOKEN_IREXIT2; }
    | TOKEN_IRUPDATE   { $$ = TOKEN_IRUPDATE; }
    ;

path_states
    : %empty                  { ctx->beginPath(); }
    | path_states all_states  { ctx->addPathState($2); }
    ;

piomap_rec
    : %empty
    | piomap_rec direction IDENTIFIER
    ;

trst_mode
    : TOKEN_ON      { $$ = 1; }
    | TOKEN_OFF     { $$ = 2; }
    | TOKEN_Z       { $$ = 3; }
    | TOKEN_ABSENT  { $$ = 4; }
    ;

direction
    : TOKEN_IN
    | TOKEN_OUT
    | TOKEN_INOUT
    ;

%%

void svferror(tobrine::svf::TranslationContext* ctx, void*, const char* text) {
    ctx->syntaxError(text);
}

namespace tobrine::svf {
std::string tokenDisplayName(int token) {
    if (token < 0 || token > YYMAXUTOK) return "invalid token";
    std::string name = yytname[YYTRANSLATE(token)];
    // Bison quotes aliases; its own messages strip the quotes, and so do we.
    if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
    return name;
}
}  // namespace tobrine::svf

// The state codes of the byte code are keyed by these token numbers.
static_assert(IDENTIFIER == 258 && VECTOR_STRING == 261 && TOKEN_EMPTY == 262);
static_assert(TOKEN_RESET == 268 && TOKEN_IDLE == 269 && TOKEN_IRPAUSE == 301 &&
              TOKEN_DRCAPTURE == 314);
