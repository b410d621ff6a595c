/*
 * Translates the numeric return codes of the Urano libraries into Portuguese messages for the
 * operator. One constant table, private to this unit, holds the code and text pairs, and both
 * public functions read it: one searches it for a single code, the other walks it to list the
 * codes. The search relies on the table being sorted by code, so the listing doubles as a way to
 * check that order from outside. Nothing is modified after compilation, so calls may come in any
 * order.
 */
#include "devices/urano/CodigosUrano.h"

#include <QtCore/QList>
#include <algorithm>
#include <iterator>

namespace {

// One row of the table. The text is a pointer to a string literal, which lives as long as the
// program, so rows own nothing and the whole table can be constexpr.
struct CodigoUrano {
    int codigo;
    const char* mensagem;
};

// By the library's groups: serial port and transmission (3 to 19, 29), files and the cheque
// layout (20 to 28), fiscal state and sequence (34 to 57), items, adjustments, rates, payment
// forms and linked documents (59 to 111), printer states (117 to 127).
constexpr CodigoUrano kCodigos[] = {
    {3, "Falha no acesso a porta serial."},
    {4, "Porta serial já está aberta."},
    {5, "Porta serial não inicializada."},
    {6, "Falha na configuração da porta serial."},
    {7, "Falha ao fechar a porta serial."},
    {8, "Impressora fora de linha, desligada ou desconectada."},
    {9, "Falha na transmissão do comando."},
    {10, "Timeout na recepção da resposta da impressora."},
    {11, "Resposta da impressora inválida."},
    {12, "Erro de paridade na comunicação."},
    {13, "Erro de sobreposição na porta serial."},
    {14, "Erro de enquadramento na comunicação."},
    {15, "Buffer de transmissão cheio."},
    {16, "Buffer de recepção cheio."},
    {17, "Timeout no envio do comando."},
    {18, "Impressora ocupada."},
    {19, "Comando não reconhecido pela impressora."},
    {20, "Arquivo de layout do cheque não encontrado."},
    {21, "Banco inexistente."},
    {22, "Coordenada(s) do campo Valor inválida(s)."},
    {23, "Coordenada(s) do campo Extenso inválida(s)."},
    {24, "Coordenada(s) do campo Favorecido inválida(s)."},
    {25, "Coordenada(s) do campo Cidade inválida(s)."},
    {26, "Coordenada(s) do campo Data inválida(s)."},
    {27, "Coordenada(s) do campo Mensagem inválida(s)."},
    {28, "Valor do campo Espaçamento inválido."},
    {29, "Erro de verificação na comunicação."},
    {34, "Memória fiscal desconectada."},
    {35, "Falha na gravação da memória fiscal."},
    {36, "Aliquota não carregada."},
    {37, "Número de série não gravado."},
    {38, "CNPJ ou inscrição estadual não gravados."},
    {39, "Impressora em intervenção técnica."},
    {40, "Data inválida."},
    {41, "Hora inválida."},
    {42, "Data anterior à da última Redução Z."},
    {43, "Falha na memória de trabalho."},
    {44, "Totalizador geral inconsistente."},
    {45, "Memória fiscal lotada."},
    {47, "Parâmetro inválido."},
    {49, "Impressora está com o papel acabando ou o papel acabou."},
    {50, "Redução Z Pendente."},
    {51, "Redução Z já realizada."},
    {52, "Comando fora de seqüência."},
    {53, "Não começou venda."},
    {54, "Cupom fiscal aberto."},
    {55, "Cancelamento não permitido."},
    {56, "Pagamento menor que o total do cupom."},
    {57, "Cupom já totalizado."},
    {59, "Desconto maior que o valor do item."},
    {61, "Acréscimo inválido."},
    {63, "Desconto no subtotal inválido."},
    {65, "Quantidade inválida."},
    {66, "Preço unitário inválido."},
    {67, "Item fora da faixa."},
    {69, "Item já cancelado."},
    {70, "Código do produto inválido."},
    {71, "Descrição do produto inválida."},
    {72, "Unidade inválida."},
    {73, "Alíquota inválida."},
    {74, "Tabela de alíquotas cheia."},
    {75, "Alíquota de ISS não permitida."},
    {76, "Relógio inconsistente."},
    {77, "Horário de verão já programado."},
    {78, "Horário de verão não programado."},
    {80, "Forma de pagamento não programada."},
    {81, "Tabela de formas de pagamento cheia."},
    {82, "Valor do pagamento inválido."},
    {83, "Pagamento já efetuado."},
    {84, "Troco não permitido."},
    {85, "Valor máximo do cupom excedido."},
    {86, "Cupom sem itens."},
    {87, "Falta Papel."},
    {88, "Mensagem promocional inválida."},
    {89, "Operador inválido."},
    {90, "Autenticação não permitida."},
    {91, "Número de autenticações excedido."},
    {92, "Gaveta não conectada."},
    {93, "Índice de forma de pagamento inválido."},
    {94, "Totalizador não fiscal inválido."},
    {95, "Totalizador não fiscal não programado."},
    {96, "Valor do documento não fiscal inválido."},
    {97, "Documento vinculado não permitido."},
    {98, "Número de vias excedido."},
    {99, "Linha de texto inválida."},
    {100, "Relatório gerencial não aberto."},
    {102, "Documento vinculado não aberto."},
    {103, "Forma de pagamento não permite vinculado."},
    {104, "Troca de documento não vinculado apenas após fechamento ou \ro nome da Moeda para o preenchimento do "
          "Cheque não foi carregado."},
    {105, "Vinculado não encontrado ou campo do Cheque Inválido."},
    {106, "Cheque não posicionado."},
    {107, "Falha na impressão do cheque."},
    {108, "Valor do cheque inválido."},
    {109, "Data do cheque inválida."},
    {110, "Leitura da memória fiscal inválida."},
    {111, "Intervalo da leitura inválido."},
    {117, "Impressora em manutenção."},
    {121, "Tampa da impressora aberta."},
    {124, "Dia fechado."},
    {125, "Impressora em erro."},
    {126, "Em relatório gerencial."},
    {127, "Em documento vinculado."},
};

} // namespace

// An empty result says only that the table has no row for the code. Success codes such as 0 and
// failures without a text, such as 46, both give it, so a caller must judge success from the code
// itself and not from the message.
QString MensagemCodigoUrano(int codigo)
{
    const auto* fim = std::end(kCodigos);
    // Binary search for the first row whose code is not below the one asked. It needs ascending
    // codes: a new row put out of order could make itself or its neighbours unfindable, with no
    // error raised. The comparison takes the row first and the number second, the order in which
    // lower_bound passes them.
    const auto* c =
        std::lower_bound(std::begin(kCodigos), fim, codigo, [](const CodigoUrano& a, int b) { return a.codigo < b; });
    // The search also stops on a near miss, so the code is compared again: 33 lands on the row of
    // 34 and gives an empty text, while 34 gives its message. Above 127 it returns the end, which
    // must be tested first because it cannot be dereferenced. The texts are decoded as UTF-8 to
    // keep their accents.
    return c != fim && c->codigo == codigo ? QString::fromUtf8(c->mensagem) : QString();
}

QList<int> CodigosComMensagemUrano()
{
    QList<int> codigos;
    // Copies the codes in table order without sorting them, so a misplaced or repeated row shows
    // up in the list.
    for (const CodigoUrano& c : kCodigos)
        codigos.append(c.codigo);
    return codigos;
}
