#include "Familias.h"

#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"

#include <QtCore/QFileInfo>

namespace conformidade {
namespace {

QList<teste_ecf::BibliotecaSubstituta> Bemafi32()
{
    return {{QStringLiteral(VORPANE_BEMAFI32), QStringLiteral("libBEMAFI32.so")}};
}

void RecusaBematech(MessageScript& m)
{
    m.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro);
}

void RecusaCancelamentoBematech(MessageScript& m)
{
    m.Expect(QStringLiteral("Cancelamento não permitido!\r\n"), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro);
}

void SemRespostaBematech(MessageScript& m)
{
    m.Expect(QStringLiteral("Erro de comunicação, a função não conseguiu enviar o comando!"), mtErro);
}

// The Bematech family: cheque to finance company, freight letter, cash, then the cards;
// 8 message lines; the long description cut at 37 characters and followed by the grade.
// The Yanco printers put cash first and send 4 lines, without the long description. Only
// the journal models (MP25 and up) read the CCF from the printer, give simplified readings
// and mirror their journal to file; every model signs the day's files it downloads.
Familia Bematech(const char* classe, int colunas, bool mfd)
{
    Familia f{classe,
              Bemafi32(),
              {QStringLiteral("Cheque"), QStringLiteral("Convenio"), QStringLiteral("Dinheiro"),
               QStringLiteral("Cartao"), QStringLiteral("Cartao")},
              8,
              colunas,
              QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA M AZUL M"),
              mfd,
              false,
              true,
              1,
              true,
              mfd,
              true,
              QStringLiteral("Bematech_FI_VendeItem"),
              QStringLiteral("Bematech_FI_TerminaFechamentoCupom"),
              QStringLiteral("Bematech_FI_CancelaCupom"),
              RecusaBematech,
              RecusaCancelamentoBematech,
              SemRespostaBematech};
    f.aberturaVinculadoReceber = QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado");
    f.fechamentoVinculadoReceber = QStringLiteral("Bematech_FI_FechaComprovanteNaoFiscalVinculado");
    return f;
}

Familia Yanco(const char* classe)
{
    Familia f = Bematech(classe, 40, false);
    f.ordemPagamentos = {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Convenio"),
                         QStringLiteral("Cartao"), QStringLiteral("Cartao")};
    f.linhasMensagem = 4;
    f.descricaoLonga = QStringLiteral("CAMISETA MALHA PENTEADA GOLA");
    return f;
}

// The thermal models sell through the department function.
Familia BematechTermica(const char* classe)
{
    Familia f = Bematech(classe, 48, true);
    f.comandoItem = QStringLiteral("Bematech_FI_VendeItemDepartamento");
    return f;
}

void RecusaDaruma(MessageScript& m)
{
    m.Expect(QStringLiteral("Comando Nao Executado!! - \rVerifique se a Impressora está Online.\r\n"), mtInformacao)
        .Expect(QStringLiteral("Erro de Execução da Função"), mtErro);
}

void RecusaCancelamentoDaruma(MessageScript& m)
{
    m.Expect(QStringLiteral("Canc. Nao Permitido!!\r\n"), mtInformacao)
        .Expect(QStringLiteral("Erro de Execução da Função"), mtErro);
}

void SemRespostaDaruma(MessageScript& m)
{
    m.Expect(QStringLiteral("Erro de comunicação, a Função nao conseguiu enviar o comando"), mtErro);
}

// The Daruma family pays in the Bematech order and sends the same 8 lines and long
// description; its printer names the next document's COO and a 15-character serial. Only
// the MFD models read the CCF and give the simplified readings and the mirror.
Familia Daruma(const char* classe, bool mfd)
{
    Familia f = Bematech(classe, 48, mfd);
    f.bibliotecas = {{QStringLiteral(VORPANE_DARUMA32), QStringLiteral("libDaruma32.so")}};
    f.cooContaProximoDocumento = true;
    f.comandoItem = QStringLiteral("Daruma_FI_VendeItem");
    f.comandoFechamento = QStringLiteral("Daruma_FI_TerminaFechamentoCupom");
    f.comandoCancelamento = QStringLiteral("Daruma_FI_CancelaCupom");
    f.aberturaVinculadoReceber = QStringLiteral("Daruma_FI_AbreComprovanteNaoFiscalVinculado");
    f.fechamentoVinculadoReceber = QStringLiteral("Daruma_FI_FechaComprovanteNaoFiscalVinculado");
    f.recusa = RecusaDaruma;
    f.recusaCancelamento = RecusaCancelamentoDaruma;
    f.semResposta = SemRespostaDaruma;
    f.serie = QStringLiteral("DR0206BR0000123");
    f.arquivoPorData = QStringLiteral("ATOCOTEPE_DARUMA_DATA.TXT");
    f.arquivoPorCoo = QStringLiteral("ATOCOTEPE_DARUMA_COO.TXT");
    return f;
}

// The Sweda IFS-7000I: its own command frames over SWECF; cheque to carta-frete, cash, then
// the cards; a 23-character description (the grade goes on a line of its own). Its refusals
// are the printer's texts, each with its own explanation, so any one alert stands for them.
// Its printer does not tell a pending Z. The IFS-9000 models differ only in their commands' fixed texts.
Familia Sweda(const char* classe = "TSweda")
{
    Familia f{classe,
              {{QStringLiteral(VORPANE_SWECF), QStringLiteral("libSWECF.so")}},
              {QStringLiteral("Cheque"), QStringLiteral("Convenio"), QStringLiteral("Dinheiro"),
               QStringLiteral("Cartao"), QStringLiteral("Cartao")},
              8,
              40,
              QStringLiteral("CAMISETA MALHA PENTEADA"),
              false,
              false,
              false,
              1,
              false,
              false,
              false,
              QStringLiteral(".01"),
              QStringLiteral(".12"),
              QStringLiteral(".05"),
              [](MessageScript& m) { m.ExpectMatching(QStringLiteral("."), mtAlerta); },
              [](MessageScript& m) { m.ExpectMatching(QStringLiteral("."), mtAlerta); },
              [](MessageScript& m) {
                  m.Expect(
                      QStringLiteral("- Time-Out de Recepção!                     \r\n- Impressora Desligada ou em "
                                     "Processamento !"),
                      mtInformacao);
              }};
    f.reducaoPendenteDaImpressora = false;
    f.serie = QStringLiteral("SW000001"); // the printer reports 8 characters
    // The IFS-9000 models end the receivable's voucher with ".08", the IFS-7000I with its
    // coupon closing.
    f.aberturaVinculadoReceber = QStringLiteral(".1900");
    f.fechamentoVinculadoReceber =
        QLatin1String(classe) == QLatin1String("TSweda") ? QStringLiteral(".12") : QStringLiteral(".08");
    f.avisaFechamentoVinculado = false;
    f.comprovanteAbertoNaImpressora = true;
    // Its cash documents go to totalizers programmed in the printer, named by number in the INI.
    f.preparaImpressora = [](simecf::Estado& e) {
        e.naoFiscais[3] = QStringLiteral("Sangria");
        e.naoFiscais[4] = QStringLiteral("Suprimento");
    };
    f.ajustaIni = [](IniBuilder& ini) {
        ini.Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SANGRIA"), QStringLiteral("04-Sangria"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SUPRIMENTO"), QStringLiteral("05-Suprimento"));
    };
    return f;
}

// The Urano printers: cash first, then cheque, the agreement and the cards; 4 message lines
// (192 characters); the long description cut at 40 and followed by the grade. The printer
// names the last document's COO and gives no CCF, Z data, journal or pending Z; report
// lines go as they are, and the paper (48 columns, 40 on the 2EFC) wraps them. Any refusal
// shows its code's text. The driver reads no grand total (the library has no register for
// it) and leaves the change-credit voucher, the voucher collection and the withdrawal limit
// to the base.
Familia Urano(const char* classe, int colunas)
{
    Familia f{
        classe,
        {{QStringLiteral(VORPANE_DLL1EFC3), QStringLiteral("libDll1efc3.so")},
         {QStringLiteral(VORPANE_DLL2EFC3), QStringLiteral("libDll2efc3.so")}},
        {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Convenio"), QStringLiteral("Cartao"),
         QStringLiteral("Cartao")},
        4,
        colunas,
        QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA MANG AZUL M"),
        false,
        false,
        false,
        1,
        true,
        false,
        false,
        QStringLiteral("VendaItem"),
        QStringLiteral("FechaCupom"),
        QStringLiteral("CancelaVenda"),
        [](MessageScript& m) { m.ExpectMatching(QStringLiteral("."), mtErro); },
        [](MessageScript& m) { m.Expect(QStringLiteral("Cancelamento não permitido."), mtErro); },
        [](MessageScript& m) { m.Expect(QStringLiteral("Timeout na recepção da resposta da impressora."), mtErro); }};
    f.reducaoPendenteDaImpressora = false;
    f.vinculadosDaVenda = false;
    f.colecaoVinculados = false;
    f.limiteSangria = false;
    f.semPartida = "the driver reads no grand total from this printer, so the stored total cannot follow the printer's";
    f.aberturaVinculadoReceber = QStringLiteral("EmiteVinculado");
    f.fechamentoVinculadoReceber = QStringLiteral("FechaCupom");
    return f;
}

// The Sweda ST printers: the Bematech contract over CONVECF (40 columns) beside SWECF. A
// refusal and a silent printer show Sweda's texts; the day files stay unsigned in the
// library's folder; only the ST-120 and ST-200 mirror their journal.
Familia SwedaST(const char* classe, bool espelho)
{
    Familia f = Bematech(classe, 40, true);
    f.bibliotecas = {{QStringLiteral(VORPANE_CONVECF), QStringLiteral("libCONVECF.so")},
                     {QStringLiteral(VORPANE_SWECF), QStringLiteral("libSWECF.so")}};
    f.comandoItem = QStringLiteral("ECF_VendeItem");
    f.comandoFechamento = QStringLiteral("ECF_TerminaFechamentoCupom");
    f.comandoCancelamento = QStringLiteral("ECF_CancelaCupom");
    f.aberturaVinculadoReceber = QStringLiteral("ECF_AbreComprovanteNaoFiscalVinculado");
    f.fechamentoVinculadoReceber = QStringLiteral("ECF_FechaComprovanteNaoFiscalVinculado");
    // A refusal by the printer's state is -27, explained by what it has pending.
    f.recusa = [](MessageScript& m) {
        m.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
            .ExpectMatching(QStringLiteral("^(Erro de execução da função\\.|Status do ECF diferente de 6,0,0,0 )"),
                            mtErro);
    };
    f.recusaCancelamento = [](MessageScript& m) {
        m.Expect(QStringLiteral("Cancelamento não permitido!\r\n"), mtInformacao)
            .Expect(QStringLiteral("Erro de execução da função."), mtErro);
    };
    f.semResposta = [](MessageScript& m) {
        m.Expect(QStringLiteral("Erro de comunicação, a Função nao conseguiu enviar o comando"), mtErro);
    };
    f.serie = QStringLiteral("SW031300000000012345");
    f.espelhoMfd = espelho;
    f.pastaArquivosDoDia = QStringLiteral("drives/c/SWEDA/RFD/S E F A Z - ArqDigital = [CD] & [Transmitir]");
    f.arquivosBiblioteca = {{QStringLiteral("CONVERSOR.INI"), "[CONVECF]\r\nPath=C:\\\r\n"}};
    return f;
}

// The Digiarte printers: cash, cheque, the agreements' total, then each card; 7 message
// lines; the description is the product's 38 characters, a blank and the grade. The printer
// names the last document's COO and gives no CCF, Z data, journal or pending Z; one voucher
// holds all the cards. The library reads its port from CIF.INI beside it. The driver reads
// no grand total and leaves the change-credit voucher, the voucher collection and the
// withdrawal limit to the base.
Familia Digiarte()
{
    const QString biblioteca = QStringLiteral(VORPANE_ECF32M);
    Familia f{"TDigiarte",
              {{biblioteca, QStringLiteral("libECF32M.so")},
               {QFileInfo(biblioteca).absolutePath() + QStringLiteral("/CIF.INI"), QStringLiteral("CIF.INI")}},
              {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Convenio"),
               QStringLiteral("Cartao"), QStringLiteral("Cartao")},
              7,
              48,
              QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA MA AZUL M"),
              false,
              false,
              false,
              1,
              false,
              false,
              false,
              QStringLiteral("VendaItem"),
              QStringLiteral("FechaCupomFiscal"),
              QStringLiteral("CancelaCupomFiscal"),
              [](MessageScript& m) { m.ExpectMatching(QStringLiteral("."), mtErro); },
              // An item cancelled twice and a coupon cancelled too late have codes of their own.
              [](MessageScript& m) {
                  m.ExpectMatching(QStringLiteral("^(Item inexistente ou já cancelado|O cupom anterior não pode ser "
                                                  "cancelado)\\.$"),
                                   mtErro);
              },
              [](MessageScript& m) { m.Expect(QStringLiteral("Erro de comunicação"), mtErro); }};
    f.serie = QStringLiteral("DG00000123"); // the printer reports 10 characters
    f.aberturaVinculadoReceber = QStringLiteral("AbreCupomVinculado");
    f.fechamentoVinculadoReceber = QStringLiteral("EncerraCupomNaoFiscal");
    f.avisaFechamentoVinculado = false;
    f.reducaoPendenteDaImpressora = false;
    f.vinculadosDaVenda = false;
    f.colecaoVinculados = false;
    f.limiteSangria = false;
    f.semPartida = "the driver reads no grand total from this printer, so the stored total cannot follow the printer's";
    return f;
}

// The Elgin printers: the interpreter's named commands over DLLG2 beside the elgin.dll
// queries; cheque to freight letter, cash, then each card; 8 message lines in one text; the
// description cut at 30 and the grade after four blanks. The printer names the last
// document's COO. Any refusal shows its code's text; a silent printer, the time-out's. The
// library reads its Elgin.ini beside it; the day files by date are not offered.
Familia Elgin()
{
    Familia f{"TElgin",
              {{QStringLiteral(VORPANE_DLLG2), QStringLiteral("libDLLG2.so")},
               {QStringLiteral(VORPANE_ELGIN), QStringLiteral("libelgin.so")}},
              {QStringLiteral("Cheque"), QStringLiteral("Convenio"), QStringLiteral("Dinheiro"),
               QStringLiteral("Cartao"), QStringLiteral("Cartao")},
              8,
              48,
              QStringLiteral("CAMISETA MALHA PENTEADA GOLA C    AZUL M"),
              true,
              false,
              true,
              1,
              true,
              true,
              false,
              QStringLiteral("VendeItem"),
              QStringLiteral("EncerraDocumento"),
              QStringLiteral("CancelaCupom"),
              [](MessageScript& m) { m.ExpectMatching(QStringLiteral("."), mtErro); },
              [](MessageScript& m) { m.Expect(QStringLiteral("Cancelamento não permitido."), mtErro); },
              [](MessageScript& m) { m.Expect(QStringLiteral("Tempo de execução esgotado."), mtErro); }};
    // The cash documents go to totalizers programmed in the printer, named by number.
    f.preparaImpressora = [](simecf::Estado& e) {
        e.naoFiscais[3] = QStringLiteral("Sangria");
        e.naoFiscais[4] = QStringLiteral("Suprimento");
    };
    f.ajustaIni = [](IniBuilder& ini) {
        ini.Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SANGRIA"), QStringLiteral("04-Sangria"))
            .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SUPRIMENTO"), QStringLiteral("05-Suprimento"));
    };
    f.arquivosBiblioteca = {{QStringLiteral("Elgin.ini"), "[Sistema]\r\nPathRFD=C:\\\r\n"}};
    f.aberturaVinculadoReceber = QStringLiteral("AbreCreditoDebito");
    f.fechamentoVinculadoReceber = QStringLiteral("EncerraDocumento");
    f.segundaViaDaImpressora = true;
    // The change-credit voucher is left to the base; the sale's collection is the driver's.
    f.vinculadosDaVenda = false;
    return f;
}

// The Epson printers: cheque, the agreement, cash, then each card; 8 message lines; 55
// columns; the description is the product's 44 characters, seven blanks and the grade. The
// printer names the last document's COO and gives the CCF, the Z data and its journal; the
// day opening prints an X reading before the supply. Refusals show the printer's own text;
// the receipt's voucher goes on in the receipt; the day's data file is signed in place.
Familia Epson()
{
    Familia f{"TEpson",
              {{QStringLiteral(VORPANE_INTERFACEEPSON), QStringLiteral("libInterfaceEpson.so")},
               {QStringLiteral(VORPANE_EPSONPROTOCOL), QStringLiteral("libEpsonFiscalProtocol.so")}},
              {QStringLiteral("Cheque"), QStringLiteral("Convenio"), QStringLiteral("Dinheiro"),
               QStringLiteral("Cartao"), QStringLiteral("Cartao")},
              8,
              55,
              QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA MANGA CU       AZUL M"),
              true,
              false,
              true,
              1,
              true,
              true,
              true,
              QStringLiteral("EPSON_Fiscal_Vender_Item"),
              QStringLiteral("EPSON_Fiscal_Fechar_Cupom"),
              QStringLiteral("EPSON_Fiscal_Cancelar_Cupom"),
              [](MessageScript& m) { m.ExpectMatching(QStringLiteral("."), mtInformacao); },
              [](MessageScript& m) { m.Expect(QStringLiteral("Cancelamento não permitido."), mtInformacao); },
              [](MessageScript& m) { m.Expect(QStringLiteral("Falha na comunicação com a Impressora."), mtErro); }};
    f.serie = QStringLiteral("EP0110SIM00000AB123");
    f.aberturaVinculadoReceber = QStringLiteral("EPSON_NaoFiscal_Abrir_CCD");
    f.fechamentoVinculadoReceber = QStringLiteral("EPSON_NaoFiscal_Fechar_Comprovante");
    f.limiteSangria = false;
    f.reciboNoComprovante = true;
    f.comprovanteAbertoNaImpressora = true;
    f.foraDasAliquotasDaReducaoZ = false;
    f.arquivoDoDiaNaBase = QStringLiteral("CAT52_CTP.txt");
    f.preparaImpressora = [](simecf::Estado& e) { e.identidade.colunas = 55; };
    return f;
}

const QList<Familia>& Familias()
{
    static const QList<Familia> familias{
        Bematech("TBematech", 48, false),
        Bematech("TBemaMP40", 40, false),
        Bematech("TBemaMP25", 48, true),
        BematechTermica("TBemaTH2000"),
        BematechTermica("TBemaTH6000"),
        Yanco("TYanco8500"),
        Yanco("TYanco8000"),
        Daruma("TDaruma", false),
        Daruma("TDarumaFS600", true),
        Sweda(),
        Sweda("TSweda9000"),
        Sweda("TSweda9000IE"),
        Urano("TUrano", 48),
        Urano("TUrano2EFC", 40),
        SwedaST("TSwedaST100", false),
        SwedaST("TSwedaST200", true),
        Digiarte(),
        Elgin(),
        Epson(),
    };
    return familias;
}

} // namespace

void PagaComTodasAsFormas(TEncerramento& enc, double ajuste)
{
    enc.SetAjuste(ajuste);
    enc.SetVlrDinheiro(20.0);
    enc.SetVlrCheque(10.0);
    auto convenio = std::make_unique<TConvenio>();
    convenio->SetVlrConvenio(5.0);
    if (!enc.GetConvenios())
        enc.SetConvenios(std::make_unique<TColConvenios>());
    enc.GetConvenios()->Add(std::move(convenio));
    enc.SetVlrConvenio(5.0);
    for (double valor : {5.0, 10.0}) {
        auto c = std::make_unique<TCartao>();
        c->SetVlrConvenio(valor);
        enc.GetCartoes()->Add(std::move(c));
    }
    enc.SetVlrCartao(15.0);
}

const Familia* FamiliaDe(const char* classe)
{
    for (const Familia& f : Familias())
        if (QLatin1String(f.classe) == QLatin1String(classe))
            return &f;
    return nullptr;
}

} // namespace conformidade
