/*
 * Turns the bureau's fixed-column reply into a TRespostaConsultaChequeCDL. The text must go
 * through LimpaResposta first; RespostaCompleta tells whether it is whole, and InterpretaResposta
 * checks that again before it reads a field. A reply starting with "99" carries just a failure
 * code. Otherwise the header is read, then the blocks behind it are walked, and the guarantee
 * block may overrule the header's status. The bureau's codes become messages through TextoFalha
 * and TextoRecusaGarantia.
 */
#include "services/RespostaCDL.h"

#include <QtCore/QHash>

namespace cdl {

// The counters lie side by side from column 321 to 402, right before the indicator at 403, so each
// column is the previous one plus its width: 341 + 3 = 344. LeCabecalho stores counter i under the
// same index, so labels and values match only while this order is kept.
const std::array<TContadorCDL, kNumContadores> kContadores = {{
    {321, 4, "Total de SPC:"},
    {325, 4, "Total de cheques CCF:"},
    {329, 4, "Total de cheques lojistas:"},
    {333, 4, "Total de cheques contra-ordenados:"},
    {337, 4, "Total de alertas:"},
    {341, 3, "Qtde dias de consultas realizadas:"},
    {344, 4, "Total de consultas realizadas:"},
    {348, 4, "Total de protestos:"},
    {352, 4, "Total de ações"},
    {356, 4, "Total de ocorrência de crédito concedido:"},
    {360, 4, "Total de cheques contra-ordenados (dif. consultado):"},
    {364, 4, "Total de cheques contra-ord. (Agência dif. consultado):"},
    {368, 4, "Total de cheques contra-ord. (Agência/Conta dif. consultado):"},
    {372, 3, "Quantidade dias de contumácia:"},
    {375, 4, "Total de cheques sustados por contumácia:"},
    {379, 4, "Total de talões de cheques contra-ordenados:"},
    {383, 4, "Tot de talões de cheques contra-ord. (dif. consultado):"},
    {387, 4, "Total de talões contra-ord. (Agência dif. consultado):"},
    {391, 4, "Total de talões contra-ord. (Agência/Conta dif. consultado):"},
    {395, 4, "Total de mensagens on-line:"},
    {399, 4, "Total de cheques sustados on-line:"},
}};

namespace {

constexpr int kBlocoGarantia = 98;
constexpr int kTamanhoGarantia = 79;

// Each length counts the two-digit code itself, because the walk cuts the block off from its code
// on. 0 stands for an unknown code, which ends the walk.
int TamanhoBloco(int codigo)
{
    static const QHash<int, int> tamanhos = {
        {5, 137},  {6, 107},  {10, 246}, {20, 285}, {25, 39},
        {26, 252}, {27, 72},  {28, 100}, {30, 235}, {40, 255},
        {50, 86},  {60, 272}, {70, 136}, {80, 181}, {84, 194},
        {85, 31},  {86, 153}, {88, 196}, {89, 196}, {90, 196},
        {92, 189}, {95, 821}, {96, 236}, {97, 157}, {kBlocoGarantia, kTamanhoGarantia}};
    return tamanhos.value(codigo, 0);
}

// Columns are 1-based as the bureau's layout gives them.
QString Coluna(const QString& texto, int inicio, int largura)
{
    return texto.mid(inicio - 1, largura);
}

QString Campo(const QString& texto, int inicio, int largura)
{
    return Coluna(texto, inicio, largura).trimmed();
}

// "ddmmyyyy" or "hhmmss" with its separators; a blank field stays empty.
QString ComSeparadores(const QString& texto, QChar separador)
{
    if (texto.isEmpty())
        return texto;
    QString r;
    for (int i = 0; i < texto.size(); i += 2) {
        // With '/' the third part is the year and takes four characters: "25122024" gives
        // "25/12/2024". With ':' every part takes two: "143005" gives "14:30:05".
        const bool ano = separador == QLatin1Char('/') && i == 4;
        r += texto.mid(i, ano ? 4 : 2);
        if (ano || i + 2 >= texto.size())
            break;
        r += separador;
    }
    return r;
}

// Mensagem is written only for status "N", and CpfCnpj only for person type 1 or 2; otherwise they
// keep what the record held.
void LeCabecalho(const QString& t, TRespostaConsultaChequeCDL& r)
{
    // Read before the document because it decides the columns: the 11 digits of a CPF start at 50,
    // the 14 of a CNPJ at 47, and both end at 60.
    r.TipoPessoa = Campo(t, 46, 1);
    if (r.TipoPessoa == QLatin1String("1"))
        r.CpfCnpj = Campo(t, 50, 11);
    else if (r.TipoPessoa == QLatin1String("2"))
        r.CpfCnpj = Campo(t, 47, 14);
    r.RG = Campo(t, 61, 16);
    r.Cliente = Campo(t, 77, 60);
    r.DataNascimento = ComSeparadores(Campo(t, 137, 8), QLatin1Char('/'));
    r.Endereco = Campo(t, 145, 60);
    r.Complemento = Campo(t, 205, 30);
    r.Bairro = Campo(t, 235, 30);
    r.Cidade = Campo(t, 265, 30);
    r.Estado = Campo(t, 295, 2);
    r.CEP = Campo(t, 297, 8);
    r.Telefone = Campo(t, 305, 8);
    r.Data = ComSeparadores(Campo(t, 313, 8), QLatin1Char('/'));
    for (int i = 0; i < kNumContadores; ++i)
        r.Contadores[static_cast<size_t>(i)] =
            Campo(t, kContadores[static_cast<size_t>(i)].coluna, kContadores[static_cast<size_t>(i)].largura);
    r.Indicador = Campo(t, 403, 1);
    r.Protocolo = Campo(t, 404, 12);
    r.DataResposta = ComSeparadores(Campo(t, 416, 8), QLatin1Char('/'));
    r.HoraResposta = ComSeparadores(Campo(t, 424, 6), QLatin1Char(':'));
    r.Status = Campo(t, 430, 1);
    r.Reservado1 = Campo(t, 431, 8);
    r.Reservado2 = Campo(t, 439, 2);
    r.Reservado3 = Campo(t, 441, 1);
    r.Reservado4 = Campo(t, 442, 9);
    // Columns 453 and 454 lie past the header: they are the third and fourth characters of what
    // follows it, the same place where a "99" reply has its code. With nothing there the column is
    // empty and TextoFalha gives its general message.
    if (r.Status == QLatin1String("N"))
        r.Mensagem = TextoFalha(Coluna(t, 453, 2));
}

// The fields keep their padding, unlike the header's. Anything but "S" turns the reply into a
// refusal, replacing the status and message taken from the header; "S" leaves both as they are.
void LeGarantia(const QString& bloco, TRespostaConsultaChequeCDL& r)
{
    r.Garantia = Coluna(bloco, 53, 1);
    r.MotivoGarantia = Coluna(bloco, 54, 2);
    r.ValorGarantido = Coluna(bloco, 56, 12);
    r.NumAutorizacao = Coluna(bloco, 68, 12);
    if (r.Garantia != QLatin1String("S")) {
        r.Status = QStringLiteral("N");
        r.Mensagem = TextoRecusaGarantia(r.MotivoGarantia);
    }
}

// Walks the blocks after the header; false when one of them is cut. With a record the
// guarantee block is read into it.
bool PercorreBlocos(QString resto, TRespostaConsultaChequeCDL* r)
{
    // Each pass handles the block at the front and cuts it off. A rest of 112 characters made of
    // blocks 98 and 85 and two blanks shrinks to 33, then to 2, and the walk ends at the blanks.
    while (!resto.isEmpty()) {
        // Blanks in place of a code count as the end of the reply, not as a cut.
        const QString codigo = resto.left(2).trimmed();
        if (codigo.isEmpty())
            return true;
        if (resto.size() < 2) // half a code: more is on its way
            return false;
        bool numero = false;
        const int n = codigo.toInt(&numero);
        const int tamanho = numero ? TamanhoBloco(n) : 0;
        // Without a length the next block cannot be found, so an unknown or non-numeric code ends
        // the walk. What comes after it is not read, and the reply still counts as whole.
        if (tamanho == 0)
            return true;
        if (resto.size() < tamanho)
            return false;
        if (n == kBlocoGarantia && r)
            LeGarantia(resto.left(tamanho), *r);
        resto.remove(0, tamanho);
    }
    return true;
}

bool Falha99(const QString& texto)
{
    return texto.startsWith(QLatin1String("99"));
}

} // namespace

// Each removal closes the gap; a "#0" left in would push every later column two places to the
// right. Neither RespostaCompleta nor InterpretaResposta does this itself.
QString LimpaResposta(QString texto)
{
    return texto.remove(QLatin1String("#0")).remove(QChar(0));
}

// Stores nothing, so it can be asked again as text is added. A header of exactly 450 characters
// with no block behind it is whole.
bool RespostaCompleta(const QString& texto)
{
    // The failure code sits in characters 3 and 4, so a shorter text cannot be explained yet.
    if (Falha99(texto))
        return texto.size() >= 4;
    return texto.size() >= kTamanhoCabecalho && PercorreBlocos(texto.mid(kTamanhoCabecalho), nullptr);
}

void InterpretaResposta(const QString& texto, TRespostaConsultaChequeCDL& r)
{
    // Refusal is the default: it stands for both early returns, and otherwise the header's own
    // status replaces it.
    r.Status = QStringLiteral("N");
    if (!RespostaCompleta(texto)) {
        r.Mensagem = QLatin1String(kRespostaIncompleta);
        return;
    }
    if (Falha99(texto)) {
        r.Mensagem = TextoFalha(Coluna(texto, 3, 2));
        return;
    }
    LeCabecalho(texto, r);
    r.Consultada = true;
    // Has to follow LeCabecalho, which would otherwise write the header's status over the
    // guarantee's refusal.
    PercorreBlocos(texto.mid(kTamanhoCabecalho), &r);
}

QString TextoFalha(const QString& codigo)
{
    static const QHash<int, const char*> textos = {{1, "String de consulta inválida."},
                                                   {2, "Acesso não permitido."},
                                                   {3, "Erro na consulta do produto."},
                                                   {4, "Erro na formatação da resposta."},
                                                   {5, "Nova senha é de fácil dedução. Senha não alterada."},
                                                   {6, "Banco inválido."},
                                                   {7, "Conta corrente ou dígito inválido."},
                                                   {8, "Problema na inclusão do Crédito Concedido."},
                                                   {9, "Número da autorização de garantia inexistente."},
                                                   {10, "Garantia já cancelada."},
                                                   {11, "Código de motivo de cancelamento inexistente."},
                                                   {12, "Cancelamento de garantia não permitido."},
                                                   {13, "Opção não disponível para esse operador."},
                                                   {14, "Operador bloqueado. Excesso tentativa senha inválida."},
                                                   {70, "Cheque ou dígito inválido."},
                                                   {71, "Agência inválida."},
                                                   {72, "DDD inválido."},
                                                   {73, "Telefone inválido."},
                                                   {74, "DDD não informado."},
                                                   {75, "Telefone não informado."},
                                                   {76, "Banco não informado."},
                                                   {77, "Agência não informada."},
                                                   {78, "Conta corrente não informada."},
                                                   {79, "Cheque inicial não informado."},
                                                   {80, "CMC7 inválido."},
                                                   {81, "Conta corrente pertence a outro CPF/CNPJ."}};
    bool numero = false;
    const int n = codigo.trimmed().toInt(&numero);
    // A blank code fails the conversion too and gets the general text, while a number that is not
    // in the table, such as 50, gives an empty message.
    if (!numero)
        return QStringLiteral("Transação não realizada com sucesso");
    return QString::fromUtf8(textos.value(n, ""));
}

// The code is the index into the list: "04" gives "Registro de CCF.". The empty entry holds place
// 18 so that 19 still finds "Limite Nacional."; a text added or removed in the middle would shift
// every later code.
QString TextoRecusaGarantia(const QString& codigo)
{
    static const std::array<const char*, 25> textos = {"Cheque Garantido.",
                                                       "Registro de SPC.",
                                                       "Excedeu Limite CPF para Entidade.",
                                                       "Excedeu Limite CPF no Associado.",
                                                       "Registro de CCF.",
                                                       "Registro de Cheque.",
                                                       "Registro de Contra-Ordem.",
                                                       "Registro Bases Externas.",
                                                       "Registro de Protesto.",
                                                       "Registro de Ação.",
                                                       "Cheque já Garantido.",
                                                       "Cheque Fora do Prazo.",
                                                       "Associado Bloqueado.",
                                                       "Banco Inexistente.",
                                                       "Pendências na Garantia.",
                                                       "Restrição p/ Data Abertura Conta.",
                                                       "Restrição p/ Praça Compensação do Cheque.",
                                                       "Restrição p/ Banco na Praça de Compensação.",
                                                       "",
                                                       "Limite Nacional.",
                                                       "Outros.",
                                                       "Restrição de Consulta Realizada e Meio de Acesso.",
                                                       "Data do Depósito Deve ser Menor ou Igual à XX Dias.",
                                                       "1º Cheque Deve ser à Vista.",
                                                       "Intervalo Entre Parcelas Deve Ser Menor ou Igual à XX Dias."};
    bool numero = false;
    const int n = codigo.trimmed().toInt(&numero);
    if (!numero || n < 0 || n >= static_cast<int>(textos.size()))
        return QStringLiteral("Erro não Definido");
    return QString::fromUtf8(textos[static_cast<size_t>(n)]);
}

} // namespace cdl
