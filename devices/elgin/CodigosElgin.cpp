/*
 * Turns the printer's numeric command codes and the library's call results into Portuguese
 * messages. The two sets of numbers have separate tables and lookups, and a number must go to its
 * own: 0 is a communication error among the results but has no text among the command codes.
 * Command codes are kept as runs, which one search serves for messages and one expansion turns
 * into the full list, so list and messages cannot drift apart. The tables are constant; the only
 * thing built at run time is that list, on its first use.
 */
#include "devices/elgin/CodigosElgin.h"

#include "devices/kit/TextoCodigo.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// One code, or a run of codes of one group that share a condition (de..ate, inclusive).
struct FaixaCodigo {
    // A single code has both bounds equal, as in {1007, 1007}. A run with ate below de would match
    // no code and add none to the list.
    int de, ate;
    // Points at a string literal, so nobody owns or frees it; MensagemCodigoElgin decodes it as
    // UTF-8.
    const char* texto;
};

// The printer's codes by group. Where a run shares a text, the printer names the same
// condition for each of its codes (the groups the printer's manual gives them).
constexpr FaixaCodigo kCodigos[] = {
    {1, 1, "Não foi possível alocar mais memória."},
    {2, 2, "Erro interno do interpretador de comandos."},
    // Fiscal memory.
    {1000, 1000, "Memória Fiscal foi desconectada."},
    {1001, 1001, "Erro de leitura na Memória Fiscal."},
    {1002, 1002, "Erro de gravação na Memória Fiscal."},
    {1003, 1003, "Memória Fiscal lotada."},
    {1004, 1006, "Dados da Memória Fiscal inconsistentes."},
    {1007, 1007, "Memória Fiscal não inicializada."},
    {1008, 1008, "Número de série não gravado na Memória Fiscal."},
    {1009, 1009, "Memória Fiscal já inicializada."},
    {1010, 1012, "Memória Fiscal com registro inválido."},
    // Physical device.
    {2000, 2000, "Erro de leitura no dispositivo físico."},
    {2001, 2001, "Erro de escrita no dispositivo físico."},
    {2002, 2002, "Dispositivo físico não responde."},
    // Transactions.
    {3000, 3000, "Transação não iniciada."},
    {3001, 3001, "Transação já iniciada."},
    {3002, 3002, "Falha ao concluir a transação."},
    {3003, 3003, "Transação cancelada."},
    // Context device.
    {4000, 4000, "Erro de leitura no dispositivo físico."},
    {4001, 4001, "Erro de escrita no dispositivo de contexto."},
    {4002, 4002, "Dispositivo de contexto não inicializado."},
    {4003, 4004, "Dados do dispositivo de contexto corrompidos."},
    // Fiscal context.
    {5000, 5000, "Contexto fiscal inválido."},
    {5001, 5001, "Contexto fiscal não inicializado."},
    {5002, 5002, "Contexto fiscal corrompido."},
    // Clock.
    {6000, 6000, "Relógio da impressora inválido."},
    {6001, 6001, "Data e hora anteriores às do último documento."},
    // Printing mechanism and paper.
    {7000, 7000, "Mecanismo de impressão com falha."},
    {7001, 7001, "Cabeça de impressão levantada."},
    {7002, 7002, "Temperatura da cabeça de impressão excedida."},
    {7003, 7003, "Impressora está sem papel para imprimir."},
    {7004, 7004, "Faltou papel durante a impressão do comando."},
    // Command rules of the fiscal coupon.
    {8000, 8000, "Comando fora de seqüência."},
    {8001, 8009, "Comando não permitido na fase atual do documento."},
    {8010, 8016, "Código inválido para o comando."},
    {8017, 8017, "Total pago inferior ao total do cupom."},
    {8018, 8019, "Valor do cupom inválido."},
    {8020, 8029, "Alíquota não programada ou inválida."},
    {8030, 8039, "Meio de pagamento não programado ou inválido."},
    {8040, 8049, "Cancelamento não permitido."},
    {8050, 8064, "Documento não fiscal não programado ou não permitido."},
    {8065, 8084, "Desconto ou acréscimo não permitido."},
    {8085, 8096, "Redução Z não permitida no estado atual."},
    // MFD cartridge.
    {9000, 9000, "MFD não encontrada."},
    {9001, 9008, "Erro de acesso à MFD."},
    {9009, 9009, "MFD não possui mais espaço para escrita."},
    {9010, 9010, "MFD de outra impressora."},
    // Logger.
    {10000, 10003, "Erro no registro de eventos da impressora."},
    // Protocol.
    {11000, 11000, "Erro no protocolo de comunicação."},
    {11001, 11001, "Parâmetro obrigatório não informado."},
    {11002, 11002, "Tipo ou formato de parâmetro inválido."},
    {11003, 11003, "Valor de parâmetro fora da faixa."},
    {11004, 11004, "Parâmetro desconhecido para o comando."},
    {11005, 11005, "Parâmetro informado mais de uma vez."},
    {11006, 11006, "Não existe o comando no protocolo."},
    {11007, 11007, "Estado atual não permite a execução deste comando."},
    {11008, 11008, "Registrador inexistente."},
    {11009, 11009, "Registrador não pode ser lido agora."},
    {11010, 11010, "Tempo de execução esgotado."},
    {11011, 11019, "Resposta inválida da impressora."},
    // Printer state.
    {15001, 15006, "Impressora em estado de intervenção técnica."},
    {15007, 15007, "Dia já Fechado."},
    {15008, 15008, "Dia aberto."},
    {15009, 15009, "Falta reducao Z."},
    {15010, 15010, "Impressora ocupada."},
    {15011, 15011, "Sem bobina de papel na estação de documento fiscal."},
    {15012, 15016, "Tampa da impressora aberta."},
    {15017, 15017, "ECF não encontra-se em linha para executar o comando."},
};

// Finds the run that holds a code, or null when none does. For example 8005 falls within 8001 to
// 8009, while 8097 lies past the last run of the 8000 group and before 9000, so it finds nothing.
const FaixaCodigo* Faixa(int codigo)
{
    // The first match wins. The runs do not overlap, so their order does not matter here; a new
    // run overlapping an earlier one would have its text hidden for the shared codes, and
    // CodigosElgin would list those codes twice.
    for (const FaixaCodigo& f : kCodigos)
        if (codigo >= f.de && codigo <= f.ate)
            return &f;
    return nullptr;
}

} // namespace

// The caller tells an unknown code by the empty text, since no entry of the table has an empty
// one.
QString MensagemCodigoElgin(int codigo)
{
    const FaixaCodigo* f = Faixa(codigo);
    return f ? QString::fromUtf8(f->texto) : QString();
}

// Expands the runs into single codes: {1004, 1006} gives 1004, 1005 and 1006. The ascending order
// of the result comes from the order of the table, as nothing sorts it, so a new run must go in
// its numeric place.
std::span<const int> CodigosElgin()
{
    // Built once, at the first call, and kept until the program ends. The span returned only
    // points into this vector, so a local that is not static would leave callers with a dangling
    // view.
    static const std::vector<int> codigos = [] {
        std::vector<int> v;
        for (const FaixaCodigo& f : kCodigos)
            for (int c = f.de; c <= f.ate; ++c)
                v.push_back(c);
        return v;
    }();
    return codigos;
}

// Results of the library call itself, not codes of the printer. The numbers have gaps, such as -3,
// and 1 is absent because it is not a failure.
const TextoCodigo kTextosRetorno[] = {
    {0, "Erro de comunicação."},
    {-1, "Erro de execução da função."},
    {-2, "Parâmetro Inválido."},
    {-4, "O arquivo de inicialização Elgin.ini não foi encontrado no diretório de sistema do Windows."},
    {-5, "Erro ao abrir a porta de comunicação."},
    {-8, "Erro ao criar ou gravar no arquivo STATUS.TXT ou RETORNO.TXT."},
    {-10, "Impressora offline ou desligada."},
    {-50, "Número de série inválido."}};

QString MensagemRetornoElgin(int resultado)
{
    return TextoDoCodigo(resultado, kTextosRetorno);
}
