// The closing message and the customer block that every driver prints when it closes a
// coupon, fitted to the driver's column count.
#include "core/interfaces/classZuvImp.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/IControleVenda.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"

#include <functional>

namespace {

// Limit for splitting the MD5 line and packing DAV numbers. It is independent of NumeroColunas, to
// which MontaMensagemRodape fits the finished lines.
constexpr int larguraLinhaDav = 40;

// Only pads, never cuts: "12" at width 4 gives "0012", while a text already longer than the width
// stays whole.
QString ZerosEsquerda(const QString& texto, int largura)
{
    return texto.trimmed().rightJustified(largura, QLatin1Char('0'));
}

bool Preenchido(const QString& texto)
{
    return !texto.trimmed().isEmpty();
}

// Three decimals, zero-filled to nine characters so that readings line up; a longer text is kept
// whole.
QString Encerrante(double valor)
{
    return FormataNumeroBr(valor, 3).rightJustified(9, QLatin1Char('0'));
}

// One replaceable tag of the customer template: its upper-case mark, where its value comes from,
// and when it may be used.
struct CampoCliente {
    const char* marca;
    // Both functions take the closing record by reference, so they may be called only once
    // encerramento_ is known to exist.
    std::function<QString(const TCliente&, const TEncerramento&)> valor;
    // In fuel-station mode a tag is replaced only when its group holds something.
    std::function<bool(const TCliente&, const TEncerramento&)> preenchido;
    // Outside fuel-station mode a tag with this flag is skipped and stays in the line as the
    // template wrote it.
    bool soPosto;
};

// The table is built on the first call and shared afterwards. MontaDadosCliente applies it in this
// order to each template line, so a new tag needs only an entry here. Marks must be upper case,
// because they are searched for in an upper-cased copy of the line.
const std::vector<CampoCliente>& CamposCliente()
{
    using C = const TCliente&;
    using E = const TEncerramento&;
    // The address tags share one test, on the street address alone: in fuel-station mode a
    // customer with a city but no address gets no $CIDADE replacement.
    static const auto temEndereco = [](C c, E) { return Preenchido(c.GetEndereco()); };
    // Either document is enough for both tags, so with a CPF and no state registration $INSCEST is
    // replaced by an empty text.
    static const auto temDocumento = [](C c, E) { return Preenchido(c.GetCGCCPF()) || Preenchido(c.GetInscEst()); };
    static const auto temVeiculo = [](C, E e) { return Preenchido(e.GetKm()) || Preenchido(e.GetPlaca()); };
    static const std::vector<CampoCliente> campos = {
        {"$CODIGO", [](C c, E) { return c.GetCodCliente(); }, [](C c, E) { return Preenchido(c.GetCodCliente()); },
         false},
        {"$CLIENTE", [](C c, E) { return c.GetNome(); }, [](C c, E) { return Preenchido(c.GetNome()); }, false},
        {"$ENDERECO", [](C c, E) { return c.GetEndereco(); }, temEndereco, false},
        {"$CIDADE", [](C c, E) { return c.GetDescCidade(); }, temEndereco, false},
        {"$CEP", [](C c, E) { return c.GetCep(); }, temEndereco, false},
        {"$ESTADO", [](C c, E) { return c.GetEstado(); }, temEndereco, false},
        {"$BAIRRO", [](C c, E) { return c.GetBairro(); }, temEndereco, false},
        {"$CNPJCPF", [](C c, E) { return c.GetCGCCPF(); }, temDocumento, false},
        {"$INSCEST", [](C c, E) { return c.GetInscEst(); }, temDocumento, false},
        {"$CONTATO", [](C c, E) { return c.GetContato(); }, [](C c, E) { return Preenchido(c.GetContato()); }, false},
        {"$FONE", [](C c, E) { return c.GetFone(); }, [](C c, E) { return Preenchido(c.GetFone()); }, false},
        {"$KM", [](C, E e) { return e.GetKm(); }, temVeiculo, true},
        {"$PLACA", [](C, E e) { return e.GetPlaca(); }, temVeiculo, true},
        {"$MOTORISTA", [](C, E e) { return e.GetMotorista(); }, [](C, E e) { return Preenchido(e.GetMotorista()); },
         true},
    };
    return campos;
}

// The comparison is exact: a lower-case "s" or an empty setting means the mode is off.
bool ModoPosto()
{
    return ParamsEcf()->ParamEcf.UsaPosto == QLatin1String("S");
}

} // namespace

// Rebuilds the whole message on each call and returns a reference to the member, so the next call
// changes what an earlier caller still holds. The order of the blocks below is the order on paper.
const QStringList& TZuvImp::MontaMensagemRodape()
{
    const TParamsEcf& p = *ParamsEcf();
    mensagemRodape_.clear();
    const QString md5 = QStringLiteral("MD5 - ") + p.DadosAplicativo.MD5;
    mensagemRodape_ << md5.left(larguraLinhaDav);
    // The prefix takes 6 characters, so a 32-digit MD5 makes 38 and fits on one line; only a
    // longer text spills its rest onto a second.
    if (md5.size() > larguraLinhaDav)
        mensagemRodape_ << md5.mid(larguraLinhaDav);
    AdicionaLinhasBicos();
    if (p.ParamEcf.ImpDadosCliente == QLatin1String("S"))
        mensagemRodape_ << MontaDadosCliente();
    if (p.ParamEcf.ImpMSGDocAux == QLatin1String("S"))
        AdicionaLinhasDav();
    if (p.ParamEcf.ImpNumMaqCupom)
        mensagemRodape_ << QStringLiteral("Numero do PDV: ") + ZerosEsquerda(p.LocalConfig.PDV, 4);
    // The fixed messages are added exactly once: here, ahead of the sale's own texts, or after
    // everything else at the opposite test below.
    if (p.ParamEcf.PrioridadeMensagemFixa)
        AdicionaMensagensFixas();
    if (encerramento_ && Preenchido(encerramento_->GetObservacao()))
        mensagemRodape_ << encerramento_->GetObservacao();
    // Each of these returns an empty list when its data is missing, which adds nothing, not even a
    // blank line.
    mensagemRodape_ << MontaLinhaPrazo() << MontaLinhaVendedor() << MontaLinhaOperador();
    AdicionaLinhasSerie();
    if (encerramento_ && encerramento_->GetServicosTim() && encerramento_->GetServicosTim()->Count() > 0) {
        mensagemRodape_ << QStringLiteral("Serviços TIM: ");
        for (const auto& servico : *encerramento_->GetServicosTim())
            mensagemRodape_ << servico->GetDescricao();
    }
    if (!p.ParamEcf.PrioridadeMensagemFixa)
        AdicionaMensagensFixas();
    // The last argument also truncates: at 48 columns a 60-character line loses its final 12, and
    // a short one is filled with spaces. It must run after all blocks are in, or late lines would
    // keep their own width.
    for (QString& linha : mensagemRodape_)
        linha = linha.leftJustified(NumeroColunas, QLatin1Char(' '), true);
    return mensagemRodape_;
}

// Blank messages are skipped so they leave no gap; the others go in untrimmed, which keeps any
// leading spaces used for centring.
void TZuvImp::AdicionaMensagensFixas()
{
    const auto& e = ParamsEcf()->ParamEcf;
    for (const QString* m : {&e.MensagemFixa, &e.MensagemFixa2, &e.MensagemFixa3})
        if (Preenchido(*m))
            mensagemRodape_ << *m;
}

void TZuvImp::AdicionaLinhasBicos()
{
    if (!ModoPosto() || !ParamsEcf()->ParaPosto.ImpEncMsgPromo || !encerramento_ || !encerramento_->GetBicos())
        return;
    // The nozzle code is read as two characters, one separator and two more: "01-02" prints as "
    // B01 Bico02". The opening and closing readings follow on the same line.
    for (const auto& bico : *encerramento_->GetBicos())
        mensagemRodape_ << QStringLiteral("T") + bico->NumeroTanque() + QStringLiteral(" B")
                               + bico->GetCodBico().left(2) + QStringLiteral(" Bico") + bico->GetCodBico().mid(3, 2)
                               + QStringLiteral(" EI") + Encerrante(bico->GetEncerranteInicial())
                               + QStringLiteral(" EF") + Encerrante(bico->GetEncerranteFinal());
}

// Numbers are packed after "DAVs " while the line stays within 40 characters; a number
// that does not fit starts the next line by itself.
void TZuvImp::AdicionaLinhasDav()
{
    if (!encerramento_)
        return;
    const TOrcamento* orcamento = encerramento_->GetOrcamento();
    // A quotation prints in one of three forms: the imported DAV list if it has entries, else
    // company code plus quotation code, else the code alone filled to ten digits.
    if (orcamento && Preenchido(orcamento->GetCodigo())) {
        const TRelacaoDAVsImportados* davs = encerramento_->GetDAVsImportados();
        if (davs && davs->Count() > 0) {
            QString linha;
            for (const auto& dav : *davs) {
                // The 2 counts the ", " separator. With ten-digit numbers the first line grows 15,
                // 27, 39; a fourth would make 51, so it opens the next line, which has no "DAVs "
                // prefix.
                if (linha.isEmpty())
                    linha = QStringLiteral("DAVs ") + dav->GetNumeroDav();
                else if (linha.size() + 2 + dav->GetNumeroDav().size() <= larguraLinhaDav)
                    linha += QStringLiteral(", ") + dav->GetNumeroDav();
                else {
                    mensagemRodape_ << linha;
                    linha = dav->GetNumeroDav();
                }
            }
            // The loop stores a line only when the next number overflows it, so the last one has
            // to be added here.
            mensagemRodape_ << linha;
        } else if (Preenchido(orcamento->GetCodEmpresa())) {
            mensagemRodape_ << QStringLiteral("DAV") + orcamento->GetCodEmpresa() + orcamento->GetCodigo();
        } else {
            // Code "123" prints as "DAV0000000123".
            mensagemRodape_ << QStringLiteral("DAV") + ZerosEsquerda(orcamento->GetCodigo(), 10);
        }
    }
    // Tested apart from the quotation, so a sale that carries both prints both. The empty string
    // adds a blank line after the order's number.
    const TPedido* pedido = encerramento_->GetPedido();
    if (pedido && Preenchido(pedido->GetCodigo()))
        mensagemRodape_ << QStringLiteral("DAV") + ZerosEsquerda(pedido->GetCodigo(), 10) << QString();
}

void TZuvImp::AdicionaLinhasSerie()
{
    const TParamsEcf& p = *ParamsEcf();
    if (p.ParaFat.ControleSerie != QLatin1String("S") || !ColProdutos())
        return;
    // Phones and contracts are gathered over all items first, so each kind takes a single line,
    // later cut to the column count like any other.
    QStringList fones, contratos;
    for (int i = 0; i < ColProdutos()->NumeroItens(); ++i) {
        const TProduto* item = ColProdutos()->GetItem(i);
        // Cancelled items, chips and items without a serial record contribute nothing.
        if (item->GetCancelado() || item->EhChip(p.ParaWEB.ProdutosChip) || !item->GetSerial())
            continue;
        if (Preenchido(item->GetSerial()->GetTelefone()))
            fones << item->GetSerial()->GetTelefone().trimmed();
        if (Preenchido(item->GetSerial()->GetContrato()))
            contratos << item->GetSerial()->GetContrato().trimmed();
    }
    if (!fones.isEmpty())
        mensagemRodape_ << QStringLiteral("Fone(s)....: ") + fones.join(QLatin1Char(','));
    if (!contratos.isEmpty())
        mensagemRodape_ << QStringLiteral("Contrato(s): ") + contratos.join(QLatin1Char(','));
}

// Fills the configured template lines with the customer's data. The two modes differ: normally a
// customer name is required and all lines are kept, while in fuel-station mode the name may be
// missing but a line survives only if a tag in it was replaced.
QStringList TZuvImp::MontaDadosCliente()
{
    // An empty customer stands in when the sale has none, so the code below can use a reference
    // without null tests.
    static const TCliente semCliente;
    const TCliente& cliente = encerramento_ && encerramento_->GetCliente() ? *encerramento_->GetCliente() : semCliente;
    const bool posto = ModoPosto();
    if (!posto && !Preenchido(cliente.GetNome()))
        return {};
    QStringList linhas;
    for (const QString& modelo : ParamsEcf()->ParamEcf.DadosClienteConfigManual) {
        QString linha = modelo;
        while (!linha.isEmpty() && linha.back().isSpace())
            linha.chop(1);
        // Taken after the trailing spaces are removed, so the comparison below sees only what the
        // tags changed.
        const QString original = linha;
        for (const CampoCliente& campo : CamposCliente()) {
            const QString marca = QLatin1String(campo.marca);
            if (!linha.toUpper().contains(marca) || (campo.soPosto && !posto))
                continue;
            if (posto && !(encerramento_ && campo.preenchido(cliente, *encerramento_)))
                continue;
            // Without a closing record the value is empty, which removes the tag from the line.
            SubstituiCampo(linha, marca, encerramento_ ? campo.valor(cliente, *encerramento_) : QString());
        }
        // Case is ignored because SubstituiCampo upper-cases the line, which alone must not count
        // as a replacement. In fuel-station mode this also drops template lines of fixed text.
        if (!posto || linha.compare(original, Qt::CaseInsensitive) != 0)
            linhas << linha;
    }
    // Trimming the joined block removes blank lines at its start and end and keeps those in the
    // middle.
    const QString bloco = linhas.join(QLatin1Char('\n')).trimmed();
    // Splitting an empty text would give a list with one empty entry, hence a blank printed line,
    // so the empty case is handled apart.
    return bloco.isEmpty() ? QStringList() : bloco.split(QLatin1Char('\n'));
}

// Replaces the tag together with its width: "$CLIENTE(5)" with "MARIANA" becomes "MARIA". A
// shorter value is not padded. The whole line is upper-cased, including values placed by earlier
// calls, while the value inserted now keeps its case.
void TZuvImp::SubstituiCampo(QString& linha, const QString& marca, const QString& valor)
{
    const int largura = RetornaTamanhoCampo(marca, linha);
    QString parte;
    RetornaMarcaCampo(marca, linha, parte);
    linha = linha.toUpper();
    linha.replace(marca + parte, valor.left(largura));
}

// Returns the parenthesised part right after the tag, brackets included: for "$CEP(9)" the bracket
// opens at 4 and closes at 6, giving "(9)". The text is empty when the tag is absent or no bracket
// follows it directly.
void TZuvImp::RetornaMarcaCampo(const QString& marca, const QString& linha, QString& texto) const
{
    texto.clear();
    const int pos = int(linha.toUpper().indexOf(marca));
    if (pos < 0)
        return;
    const int abre = pos + int(marca.size());
    const int fecha = int(linha.indexOf(QLatin1Char(')'), abre));
    if (abre >= linha.size() || linha.at(abre) != QLatin1Char('(') || fecha < 0)
        return;
    texto = linha.mid(abre, fecha - abre + 1);
}

// Strips the brackets and reads the number, so "(9)" gives 9. A missing, negative or non-numeric
// width tells the operator and gives 0, which makes SubstituiCampo print nothing for that tag.
int TZuvImp::RetornaTamanhoCampo(const QString& marca, const QString& linha)
{
    QString parte;
    RetornaMarcaCampo(marca, linha, parte);
    bool ok = false;
    const int largura = parte.mid(1, parte.size() - 2).trimmed().toInt(&ok);
    if (ok && largura >= 0)
        return largura;
    ExibeMensagem(QStringLiteral("O campo ") + marca
                      + QStringLiteral(" foi definido na configuração sem o tamanho para impressão."),
                  mtErro, mrOk, mbOk);
    return 0;
}

// The operator comes from the sale control, not from the closing record as the seller and the
// payment term do, so this line can appear without a record.
QStringList TZuvImp::MontaLinhaOperador() const
{
    const TOperador* op = ControleVenda() ? ControleVenda()->GetOperador() : nullptr;
    if (!op)
        return {};
    return {QStringLiteral("OPERADOR: ") + op->GetCodigo() + QStringLiteral("-") + op->GetNome()};
}

QStringList TZuvImp::MontaLinhaVendedor() const
{
    const TVendedor* vendedor = encerramento_ ? encerramento_->GetVendedor() : nullptr;
    if (!vendedor || !Preenchido(vendedor->GetCodVendedor()))
        return {};
    return {QStringLiteral("VENDEDOR: ") + vendedor->GetCodVendedor() + QStringLiteral("-") + vendedor->GetNome()};
}

QStringList TZuvImp::MontaLinhaPrazo() const
{
    // Each link of the chain may be null; a break anywhere, or a blank code, means no line.
    const TReceber* receber = encerramento_ ? encerramento_->GetReceber() : nullptr;
    const TCondPag* prazo = receber ? receber->GetCondPag() : nullptr;
    if (!prazo || !Preenchido(prazo->GetCodigo()))
        return {};
    return {QStringLiteral("Prazo......: ") + prazo->GetCodigo() + QStringLiteral("-") + prazo->GetDescricao()};
}

// Copies the name as it is now, so a change of operator shows in the member only after another
// call.
void TZuvImp::DefineOperador()
{
    const TOperador* op = ControleVenda() ? ControleVenda()->GetOperador() : nullptr;
    operador = op ? op->GetNome().left(8) : QString();
}
