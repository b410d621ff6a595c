/*
 * Translates the numeric code found in a printer reply into the Portuguese text shown to the
 * operator. Both functions read one constant table held inside this unit: the first exposes the
 * table with its length, the second searches it and falls back to a fixed text. Nothing here
 * changes at run time, so calls may come in any order. Deciding whether a code means success is
 * left to the caller.
 */
#include "devices/digiarte/CodigosDigiarte.h"

namespace {

// A row's position is not its code: numbers such as 8, 14, 34, 35, 93 and 97 have no row, so code
// 9 already sits at index 7. Rows must be searched by their first field, never indexed. Codes 1
// and 3 have texts here although the driver counts them as success, so a message existing does not
// make a code a failure.
const CodigoDigiarte kCodigos[] = {
    {1, "O cabeçalho contém caracteres inválidos."},
    {2, "Comando inexistente."},
    {3, "Valor não numérico em campo numérico."},
    {4, "Valor fora da faixa de códigos de caracteres."},
    {5, "Campo deve iniciar com \"@\", \"&\" ou \"%\"."},
    {6, "Campo deve iniciar com \"$\", \"#\" ou \"?\"."},
    {7, "Intervalo inconsistente."},
    {9, "A string \"TOTAL\" não é aceita."},
    {10, "Erro de sintaxe no comando."},
    {11, "Excedeu o número máximo de linhas."},
    {12, "Terminador inválido."},
    {13, "Checksum inválido."},
    {15, "A situação tributária deve iniciar com \"T\", \"F\", \"I\" ou \"N\"."},
    {16, "Data inválida."},
    {17, "Hora inválida."},
    {18, "Alíquota não programada ou fora do intervalo."},
    {19, "Campo de sinal inválido."},
    {20, "Comando só aceito durante intervenção fiscal."},
    {21, "Comando só aceito durante modo normal."},
    {22, "Necessário abrir cupom fiscal."},
    {23, "Comando não pode ser aceito durante cupom fiscal."},
    {24, "Necessário abrir cupom não fiscal."},
    {25, "Comando não pode ser aceito durante cupom não fiscal."},
    {26, "Relógio já está em horário de verão."},
    {27, "Relógio não está em horário de verão."},
    {28, "Necessário realizar Redução Z."},
    {29, "Fechamento do dia (Redução Z) já executado."},
    {30, "Legenda não programada."},
    {31, "Item inexistente ou já cancelado."},
    {32, "O cupom anterior não pode ser cancelado."},
    {33, "Detectado falta de papel."},
    {36, "Dados do estabelecimento não programados."},
    {37, "Necessário realizar intervenção fiscal."},
    {38, "Memória fiscal lotada."},
    {39, "Falha na NOVRAM."},
    {40, "Data do relógio não programada."},
    {41, "Número máximo de itens por cupom ultrapassado (Nº máximo = 450)."},
    {42, "O ajuste diário de horário já foi realizado."},
    {43, "Comando ainda em execução."},
    {44, "Impressora em estado de impressão de cheque."},
    {45, "Impressora fora do estado de impressão de cheque."},
    {46, "Insira o cheque."},
    {47, "Insira uma nova bobina de papel."},
    {48, "Necessário executar uma Leitura X."},
    {49, "Falha na impressora."},
    {50, "Cupom já totalizado."},
    {51, "Necessário totalizar cupom antes de fechar."},
    {52, "O cupom deve ser encerrado com o comando correto."},
    {53, "Erro de gravação na memória fiscal."},
    {54, "Número máximo de estabelecimentos excedido."},
    {55, "Memória fiscal não inicializada."},
    {56, "Valor do pagamento excedido."},
    {57, "Registrador não programado ou troco já realizado."},
    {58, "Falta completar valor do pagamento."},
    {59, "Campo alfabético inválido."},
    {60, "Campo com tamanho excedido."},
    {61, "Troco não realizado."},
    {62, "Comando desabilitado."},
    {84, "Falha geral na biblioteca."},
    {85, "Comando não reconhecido pelo ECF."},
    {86, "Erro no arquivo de configuração CIF.INI."},
    {87, "Falha na abertura ou escrita da serial."},
    {88, "Falha na alocação de recursos do Windows."},
    {89, "Retorno não reconhecido."},
    {90, "Falha na leitura da serial."},
    {91, "Cabeça de impressão superaquecida."},
    {92, "Detectado Pouco Papel."},
    {94, "Erro irrecuperável."},
    {95, "Erro mecânico."},
    {96, "Detectado Tampa Aberta."},
    {98, "Retorno maior que o buffer de quem chamou."},
    {99, "TimeOut na execução do comando."},
};

} // namespace

// The pointer refers to static storage: it stays valid while the program runs and must not be
// freed. Whatever the caller had in tamanho is overwritten.
const CodigoDigiarte* TabelaCodigosDigiarte(int& tamanho)
{
    // The length comes from the array itself, so a new row needs no count updated here.
    tamanho = int(std::size(kCodigos));
    return kCodigos;
}

// The scan stops at the first match, so a second row with the same code would never be seen. Code
// 33 gives the paper message; 34, or the -1 of a reply without a code, runs through the whole
// table to the fallback.
QString MensagemCodigoDigiarte(int codigo)
{
    for (const CodigoDigiarte& c : kCodigos)
        if (c.codigo == codigo)
            return QString::fromUtf8(c.mensagem);
    return QStringLiteral("Erro Não Definido!!!");
}
