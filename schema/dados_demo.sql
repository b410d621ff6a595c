-- Demonstration rows: one company ("01") with everything a sale needs on the demonstration
-- printer. Operator 00001, password 1234 (stored scrambled, three digits per character, last
-- character first); supervisor release password GERENTE.

-- Company, places
INSERT INTO ESTADOS (ESTADO, DESCRICAO) VALUES ('SP', 'SÃO PAULO');
INSERT INTO Cidades (CodCidade, Cidade, Estado, CodMunicipio) VALUES ('3550308', 'SÃO PAULO', 'SP', '3550308');
INSERT INTO Filiais (CodEmpresa, NomeEmpresa, razaosocial, CGC, InscEst, inscmunicipal, Endereco, numero, Bairro,
                     Cidade, Estado, Cep, telefone, email, contador, crc, CodCidade, CustCode,
                     CodClassificacaoLoja, CodCoordenador, CodConsultor, IdLojista, Area, Regional, Tabela)
VALUES ('01', 'VORPANE DEMONSTRAÇÃO', 'VORPANE COMÉRCIO DE DEMONSTRAÇÃO LTDA', '12345678000195', '111222333444',
        '1234567', 'RUA DAS AMOSTRAS', '100', 'CENTRO', 'SÃO PAULO', 'SP', '01001-000', '1133334444',
        'loja@exemplo.com.br', 'CONTADOR EXEMPLO', 'SP-123456', '3550308', '0001', '1', '1', '1', '1', '1', '1', '1');

-- Parameter tables
INSERT INTO ParamEcf (CodEmpresa, EncerramentoRapido, ValidarEst, AtualizaEst, HistCliBdServ, ImpDadosCliente,
    FocoQuant, DescontoItem, DescontoFinal, SolicitaVendedor, SolicitaVendedor2, ImpRelGerZ, ImpDocAuxVenda,
    ImportaPedido, ImportaComanda, ImportaOrcamento, ImpMSGDocAux, AlterarCliente, AlterarPrazo, AlterarDescAcre,
    LibClieBloqueado, ImpOrcFechado, RateiaFrete, PrioridadeEstoqueECF, UsarIcmsPedido, GerarCXAPre, AgruparVendas,
    UsaPosto, ReimportaPedido, ImprimeReferencia, GravaCliente, CalculaJurosMedio, PermiteTrocoCheque,
    CdOperEcf, CdOperImp, CdOperLiqEcf, TipoOperPedOriginal, TpDocRecPad, CodServicoFrete, GrupoCombustivel,
    ConvenioNovartis, ContaCxaLiq, ContaCxaTrocoCheque, ContaCxaPrazo, Contacxsan, Contacxsup, PathCupomEmit,
    MensagemFixa, MensagemFixa2, MensagemFixa3, IPCDL, OperCDL, SenhaCDL, AcessoCDL, TelefoneContato,
    ClienteChequeDevolvido, GerarTrocoCredito, CreditoTrocoCheque,
    VendaSubsidio, UsarNomeAdmNaFormaPagto, UsaConsCDL, VendedorOperador, SincronizarVenda,
    ImportaSomentePedidoFaturado, UsaSistemaWeb, ExigeAberturaDia, ExigeImportacaoDav, UsaCartaoNovartis,
    SolicitaConfirmacaoPesagem, OrcVendaAssistida, UtilizaPrecoFormaPgto, PrioridadeMensagemFixa,
    VenderSomenteCodBarra, ImpNumMaqCupom, ImportaPedVlrLiquido, ControlaDoacoesEntidades, ImpAutRelGerencial,
    ImpAutDocAuxVenda, usacat52, ImprimeGradeCupom,
    CondImpCupomVinculado, ViasCupomVinculado, TipoGerCupomEmit, NumeroViasRecibo, PortaCDL, TimeOutCDL, Carencia,
    TipoRelGerencial, TimerBuscaImpAut, PercDescontoMaximo, DadosCupomVinculado, DadosClienteConfigManual,
    RelGerenPorItens, GeraReceberFarmaciaPop)
VALUES ('01', 'N', 'S', 'N', 'N', 'N',
    'N', 'S', 'S', 'N', 'N', 'N', 'N',
    'N', 'N', 'N', 'N', 'S', 'S', 'S',
    'N', 'N', 'N', 'N', 'N', 'N', 'N',
    'N', 'N', 'N', 'S', 'N', 'N',
    '001', '001', '002', '001', 'FI', '', '',
    '', '1010001', '1010001', '1010002', '2010001', '1010001', '',
    'OBRIGADO PELA PREFERÊNCIA', 'VOLTE SEMPRE', '', '', '', '', '', '1133334444',
    '', 'N', 'N',
    'N', 'N', 'N', 'N', 'N',
    'N', 'N', 'N', 'N', 'N',
    'N', 'N', 'N', 'N',
    'N', 'N', 'N', 'N', 'N',
    'N', 'N', 'S',
    0, 1, 0, 1, 0, 0, 0,
    0, 0, 10, '', '',
    'N', 'N');

INSERT INTO ParaWEB (Id, ProdutosChip, ServPacoteDados, ServClaroPoc, ServPortabilidade, GrupoProdCel, GrupoAcessorios,
                     GrupoProdModem, EmpresaReceber, NomeOperadora, UFOperadora, PrecoParcela, TipoVendaServTim,
                     InfNumContrato, GeraRecFinancPDV, ServOperEcf, TamanhoContrato, VenderSerialAntigo)
VALUES (1, '', '', '', '', '', '', '', '01', '', 'SP', '', '', 'N', 'N', 'N', 0, 0);
INSERT INTO ParaWEB2 (Id, ExibeClaroTeste) VALUES (1, 'N');
-- Scale labels: "2", four digits of the product reference, the weight in six digits with
-- three decimals and a check digit (12 characters).
INSERT INTO ParamPDV (CodEmpresa, IdenBalancaCodBarra, TipoCodBarra, DigsRefCodBarra, DigsValorCodBarra, DecimaisCodBarra)
VALUES ('01', '2', 'P', '5', '6', '3');
INSERT INTO PARAPDV (Id, ValidaestPorGrupo) VALUES (1, 'N');
INSERT INTO ParaFat (Id, ClienteAtrasoNF, ChecaLimiteCliente, CtaCxaVdVista, CtaCxaVdPre, ControleSerie, ControleGrade,
                     ControleLote, UsaAberturaCaixa, ClienteAv, PrecoPorFilial, ControlaProdutoFracionado,
                     UtilizaControleEntrega, ModeloBalancaPDV, PrazosSemParcelas)
VALUES (1, '0', 'N', '1010001', '1010002', 'N', 'S', 'N', 'N', '00000000', 'N', 'N', 'N', '', '');
INSERT INTO ParaCad (Id, SenhaLibECF, BloqCgcInvCli, CodigoFeed1, LiquidarDocAVistaRec, CodClienteEmp, codempresaprod,
                     ConvenioFarmPopImp, ConvenioFarmacia, HabilitaCamposIntegCondPag, ControlaFarmaciaPopular,
                     UsaFarmPopImp)
VALUES (1, 'GERENTE', 'N', 'ECF', 'N', 'N', 'N', '', '', 'N', 'N', 'N');
INSERT INTO ParaPesq (Id, Chave1, Chave2, Chave3) VALUES (1, 'Código Produto', 'Referência', 'Referência Fabricante');
INSERT INTO ParaRec (Id, OpEntDocRec, TaxaJuros, CarenciaJuros, FinancClienteTodasFiliais) VALUES (1, '003', 0, 0, 'N');
INSERT INTO ParaTlm (Id, PermiteVendaSemPlano, PedirMidiaPDV, IMPRIMEDAVIMPFISCAL, LimiteInferiorFone,
                     LimiteSuperiorFone, tipodav, BaixaEstGrvPDV, IntegGeral)
VALUES (1, 'N', 'N', 'N', 0, 0, 0, 'N', 0);
INSERT INTO ParaLiv (Id, EmiteMapaResumo) VALUES (1, 'N');
INSERT INTO ParaPosto (Id, CodConvenioCTF, ClienteConsumoProprio, ImpEncMsgPromo, UsaConcentrador, CorrigeLitragem,
                       ExigeEncAbastManual, VisualizaStatusBomba)
VALUES (1, '', '', 'N', 'N', 'N', 'N', 'N');

-- Operations, cash accounts, document kinds
INSERT INTO CdOperc (CodOper, descricao, AtualEst, GeraRec, IntCxa, nop, nop2, tpoperacao)
VALUES ('001', 'VENDA NO PDV', 'S', 'S', '2', '5102', '', 'S');
INSERT INTO CdOperc (CodOper, descricao, AtualEst, GeraRec, IntCxa, nop, nop2, tpoperacao)
VALUES ('002', 'LIQUIDAÇÃO NO PDV', 'N', 'N', '2', '', '', 'S');
INSERT INTO CdOperc (CodOper, descricao, AtualEst, GeraRec, IntCxa, nop, nop2, tpoperacao)
VALUES ('003', 'ENTRADA DE DOCUMENTO A RECEBER', 'N', 'S', '1', '', '', 'E');
INSERT INTO PCONTAS (CONTACX, DESCRICAO, DC) VALUES ('1010001', 'CAIXA VENDAS À VISTA', 'C');
INSERT INTO PCONTAS (CONTACX, DESCRICAO, DC) VALUES ('1010002', 'CAIXA VENDAS A PRAZO', 'C');
INSERT INTO PCONTAS (CONTACX, DESCRICAO, DC) VALUES ('2010001', 'SANGRIAS', 'D');
INSERT INTO TipoDoc (TipoDocto, DescTipo) VALUES ('FI', 'FATURA');
INSERT INTO HISTPAD (DESCRICAO) VALUES ('DESPESAS DIVERSAS');

-- Staff
INSERT INTO Vendend (CodVendedor, Nome, Comissao, CodEmpresa, Ativo) VALUES ('0001', 'VENDEDOR DEMONSTRAÇÃO', 1, '', 'S');
INSERT INTO CadOper (CodOper, Nome, Senha, Usuario, Sangria, CancelaItem, CancelaVenda, CancelaAtual, LeituraX,
                     LeituraZ, LeituraMemoria, AberturaGaveta, LiquidaDocuRec, HistoricoCliente)
VALUES ('00001', 'OPERADOR DEMONSTRAÇÃO', '032032032032052051050049', 'DEMO', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 1);
INSERT INTO CadUsua (Usuario, CodVendedor) VALUES ('DEMO', '0001');

-- Taxes, groups, units, grades
INSERT INTO Cst (CodTribut, IsentoOutras) VALUES ('000', '');
INSERT INTO Cst (CodTribut, IsentoOutras) VALUES ('040', '0');
INSERT INTO Cst (CodTribut, IsentoOutras) VALUES ('041', '1');
INSERT INTO Cst (CodTribut, IsentoOutras) VALUES ('060', '');
INSERT INTO ClasFisc (CodClasFis, PisConfRetido, CodigoNCM) VALUES ('1', '1', '10063021');
INSERT INTO GruProd (CodGrupo, Descricao) VALUES ('001', 'ALIMENTOS');
INSERT INTO GruProd (CodGrupo, Descricao) VALUES ('002', 'BEBIDAS');
INSERT INTO GruProd (CodGrupo, Descricao) VALUES ('003', 'HIGIENE E LIMPEZA');
INSERT INTO GruProd (CodGrupo, Descricao) VALUES ('004', 'VESTUÁRIO');
INSERT INTO GruProd (CodGrupo, Descricao) VALUES ('005', 'SERVIÇOS');
INSERT INTO GruProd (CodGrupo, Descricao) VALUES ('006', 'DIVERSOS');
INSERT INTO unidades (unidade, descricao) VALUES ('UN', 'UNIDADE');
INSERT INTO unidades (unidade, descricao) VALUES ('KG', 'QUILOGRAMA');
INSERT INTO unidades (unidade, descricao) VALUES ('CX', 'CAIXA');
INSERT INTO unidades (unidade, descricao) VALUES ('FD', 'FARDO');
INSERT INTO unidades (unidade, descricao) VALUES ('LT', 'LITRO');
INSERT INTO Grade (CodGrade, Descricao) VALUES ('0001', 'P');
INSERT INTO Grade (CodGrade, Descricao) VALUES ('0002', 'M');
INSERT INTO Grade (CodGrade, Descricao) VALUES ('0003', 'G');
INSERT INTO SubGrade (CodSubGrade, DescSubGrade) VALUES ('01', 'PRETO');
INSERT INTO SubGrade (CodSubGrade, DescSubGrade) VALUES ('02', 'BRANCO');
INSERT INTO SubGrade (CodSubGrade, DescSubGrade) VALUES ('38', '38');
INSERT INTO SubGrade (CodSubGrade, DescSubGrade) VALUES ('40', '40');

-- The product search shows the description and the price beside the code.
INSERT INTO ConfPesquisa (Tabela, Campos) VALUES ('COMBOPRODUTO', 'CODPROD#DESCRICAO#PRECO#');

-- Products: every one with a positive stock in company 01.
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000001', '7891000000014', 'ARZ-T1-5', 'ARROZ TIPO 1 5KG', 'R', 0, 'UN', 24.90, 17, 17, 100, 'N', '000', '001', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000002', '7891000000021', 'FJC-1', 'FEIJÃO CARIOCA 1KG', 'R', 0, 'UN', 8.49, 12, 12, 100, 'N', '000', '001', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000003', '7891000000038', 'OLS-900', 'ÓLEO DE SOJA 900ML', 'R', 0, 'UN', 6.99, 17, 17, 100, 'N', '000', '001', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000004', '7891000000045', 'CRV-350', 'CERVEJA LATA 350ML', 'R', 0, 'UN', 3.79, 0, 0, 100, 'S', '060', '002', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000005', '7891000000052', 'RFG-2L', 'REFRIGERANTE COLA 2L', 'R', 0, 'UN', 9.90, 0, 0, 100, 'S', '060', '002', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000006', '7891000000069', 'PRF-100', 'PERFUME FLORAL 100ML', 'R', 0, 'UN', 129.00, 25, 25, 100, 'N', '000', '003', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000007', '7891000000076', 'LTE-1L', 'LEITE UHT INTEGRAL 1L', 'R', 0, 'UN', 4.59, 0, 0, 0, 'N', '040', '001', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000008', '7891000000083', 'LVR-REC', 'LIVRO DE RECEITAS', 'R', 0, 'UN', 45.00, 0, 0, 0, 'N', '041', '006', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000009', '7891000000090', 'ACR-1', 'AÇÚCAR CRISTAL 1KG', 'R', 0, 'UN', 4.29, 12, 12, 100, 'N', '000', '001', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000010', '7891000000106', 'CAF-500', 'CAFÉ TORRADO E MOÍDO 500G', 'R', 0, 'UN', 17.90, 17, 17, 100, 'N', '000', '001', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000011', '7891000000113', 'SAB-90', 'SABONETE 90G', 'R', 0, 'UN', 2.49, 17, 17, 100, 'N', '000', '003', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000012', '7891000000120', 'DET-500', 'DETERGENTE 500ML', 'R', 0, 'UN', 2.19, 17, 17, 100, 'N', '000', '003', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000013', '7891000000137', 'CMT-BAS', 'CAMISETA BÁSICA', 'R', 1, 'UN', 39.90, 17, 17, 100, 'N', '000', '004', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000014', '7891000000144', 'TNS-ESP', 'TÊNIS ESPORTIVO', 'R', 3, 'UN', 199.90, 17, 17, 100, 'N', '000', '004', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000015', '20015', 'QJM-KG', 'QUEIJO MUÇARELA KG', 'R', 0, 'KG', 49.90, 17, 17, 100, 'N', '000', '001', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000016', '7891000000168', 'KIT-CST', 'CESTA BÁSICA', 'R', 0, 'UN', 59.90, 17, 17, 100, 'N', '000', '001', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000017', '7891000000175', 'RFL-350', 'REFRIGERANTE LATA 350ML', 'R', 0, 'UN', 4.50, 0, 0, 100, 'S', '060', '002', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000018', '7891000000182', 'RFL-FD12', 'REFRIGERANTE LATA FARDO 12', 'R', 0, 'FD', 48.00, 0, 0, 100, 'S', '060', '002', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000019', '7891000000199', 'SRV-INST', 'SERVIÇO DE INSTALAÇÃO', 'S', 0, 'UN', 80.00, 0, 0, 0, 'N', '000', '005', 'S', 5);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000020', '7891000000205', 'PLH-AA', 'PILHA ALCALINA AA', 'R', 0, 'UN', 12.90, 25, 25, 100, 'N', '000', '006', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000021', '7891000000212', 'AGM-500', 'ÁGUA MINERAL 500ML', 'R', 0, 'UN', 2.00, 0, 0, 100, 'S', '060', '002', 'S', 0);

-- The can is sold by the unit and lowers the stock of the 12-can pack.
UPDATE Produto SET CodProdBaixa = '000018', FatorConvBaixa = 12, multdivbaixa = 'D' WHERE CodProd = '000017';
UPDATE Produto SET Fracionado = 'S' WHERE CodProd = '000015';
UPDATE Produto SET CodClasFis = '1';

INSERT INTO ProdUnid (CodProd, Unidade, FatorConversao, MultDivide) VALUES ('000012', 'CX', 12, 'M');

INSERT INTO ProdGrade (CodProd, CodGrade, PrecoGrade, CodBarra) VALUES ('000013', '0001', 39.90, '7892000000011');
INSERT INTO ProdGrade (CodProd, CodGrade, PrecoGrade, CodBarra) VALUES ('000013', '0002', 39.90, '7892000000028');
INSERT INTO ProdGrade (CodProd, CodGrade, PrecoGrade, CodBarra) VALUES ('000013', '0003', 42.90, '7892000000035');
INSERT INTO ProdGrade (CodProd, CodGrade, PrecoGrade, CodBarra) VALUES ('000014', '0138', 199.90, '7893000000018');
INSERT INTO ProdGrade (CodProd, CodGrade, PrecoGrade, CodBarra) VALUES ('000014', '0140', 199.90, '7893000000025');
INSERT INTO ProdGrade (CodProd, CodGrade, PrecoGrade, CodBarra) VALUES ('000014', '0238', 209.90, '7893000000032');

INSERT INTO KitPadrao (CodKit, CodProd, Quantidade) VALUES ('000016', '000001', 1);
INSERT INTO KitPadrao (CodKit, CodProd, Quantidade) VALUES ('000016', '000002', 2);
INSERT INTO KitPadrao (CodKit, CodProd, Quantidade) VALUES ('000016', '000003', 1);

INSERT INTO CompProd (CodEmpresa, CodProd, CodGrade, Estoque)
SELECT '01', p.CodProd, '0000', 100 FROM Produto p WHERE p.Grade = 0;
INSERT INTO CompProd (CodEmpresa, CodProd, CodGrade, Estoque)
SELECT '01', g.CodProd, g.CodGrade, 20 FROM ProdGrade g;

-- Customers: the cash-sale customer, a person, a company, an inactive and a blocked one.
INSERT INTO Cliente (CodCliente, Nome, Ativo, CliBloqueado, Pessoa_FJ, LimiteCredito, CGCCPF, Fone, Endereco, Bairro, Estado, CodCidade, CEP)
VALUES ('00000000', 'CONSUMIDOR', 'S', 'N', 'F', 0, '', '', '', '', 'SP', '3550308', '');
INSERT INTO Cliente (CodCliente, Nome, Ativo, CliBloqueado, Pessoa_FJ, LimiteCredito, CGCCPF, Fone, Endereco, Bairro, Estado, CodCidade, CEP)
VALUES ('00000001', 'MARIA DA CONCEIÇÃO SILVA', 'S', 'N', 'F', 1000, '12345678909', '11999990001',
                 'RUA DOS EXEMPLOS, 10', 'CENTRO', 'SP', '3550308', '01002-000');
INSERT INTO Cliente (CodCliente, Nome, Ativo, CliBloqueado, Pessoa_FJ, LimiteCredito, CGCCPF, Fone, Endereco, Bairro, Estado, CodCidade, CEP)
VALUES ('00000002', 'COMÉRCIO EXEMPLO LTDA', 'S', 'N', 'J', 5000, '98765432000198', '1133330002',
                 'AVENIDA MODELO, 200', 'BELA VISTA', 'SP', '3550308', '01310-000');
INSERT INTO Cliente (CodCliente, Nome, Ativo, CliBloqueado, Pessoa_FJ, LimiteCredito, CGCCPF, Fone, Endereco, Bairro, Estado, CodCidade, CEP)
VALUES ('00000003', 'JOSÉ INATIVO', 'N', 'N', 'F', 0, '', '', '', '', 'SP', '3550308', '');
INSERT INTO Cliente (CodCliente, Nome, Ativo, CliBloqueado, Pessoa_FJ, LimiteCredito, CGCCPF, Fone, Endereco, Bairro, Estado, CodCidade, CEP)
VALUES ('00000004', 'ANTÔNIO BLOQUEADO', 'S', 'S', 'F', 0, '', '', '', '', 'SP', '3550308', '');
UPDATE Cliente SET InscEst = '111222333555', NOMEFANTASIA = 'EXEMPLO' WHERE CodCliente = '00000002';
-- Customer codes take the prefix "00" while ParaCad.CodClienteEmp is not "S".
INSERT INTO NCliente (CodEmpresa, NumeroClientes) VALUES ('00', 4);

-- Payment terms, payment forms of the printer, card networks and agreements, banks, media
INSERT INTO Condpag (CodPrazo, Descricao, PRAZO1, PERCENT1, AUMENTOPRECO1, GERALANCCH, NumParcelas)
VALUES ('000', 'À VISTA', 0, 100, 0, 'N', 1);
INSERT INTO Condpag (CodPrazo, Descricao, PRAZO1, PERCENT1, AUMENTOPRECO1, GERALANCCH, NumParcelas)
VALUES ('030', '30 DIAS', 30, 100, 0, 'N', 1);
INSERT INTO Condpag (CodPrazo, Descricao, PRAZO1, PRAZO2, PRAZO3, PERCENT1, PERCENT2, PERCENT3, AUMENTOPRECO1,
                     GERALANCCH, NumParcelas)
VALUES ('003', '3 VEZES 30/60/90', 30, 60, 90, 33.33, 33.33, 33.34, 0, 'N', 3);

-- The codes are those of [TOTALIZADORES] in the demonstration VorpaneECF.Ini.
INSERT INTO FORMAPAGTOECF (CODIGO, DESCRICAO, PRECOUTILIZAR, CHEQUE, CHEQUESOMENTEAVISTA, DINHEIRO, RECEBER, CONVENIO, CARTAO, CARTAOSOMENTEDEBITO, TICKET, FINANCEIRA)
VALUES ('01', 'Dinheiro', 1, 'N', 'N', 'S', 'N', 'N', 'N', 'N', 'N', 'N');
INSERT INTO FORMAPAGTOECF (CODIGO, DESCRICAO, PRECOUTILIZAR, CHEQUE, CHEQUESOMENTEAVISTA, DINHEIRO, RECEBER, CONVENIO, CARTAO, CARTAOSOMENTEDEBITO, TICKET, FINANCEIRA)
VALUES ('02', 'Cheque', 1, 'S', 'S', 'N', 'N', 'N', 'N', 'N', 'N', 'N');
INSERT INTO FORMAPAGTOECF (CODIGO, DESCRICAO, PRECOUTILIZAR, CHEQUE, CHEQUESOMENTEAVISTA, DINHEIRO, RECEBER, CONVENIO, CARTAO, CARTAOSOMENTEDEBITO, TICKET, FINANCEIRA)
VALUES ('03', 'Cartão', 1, 'N', 'N', 'N', 'N', 'N', 'S', 'N', 'N', 'N');
INSERT INTO FORMAPAGTOECF (CODIGO, DESCRICAO, PRECOUTILIZAR, CHEQUE, CHEQUESOMENTEAVISTA, DINHEIRO, RECEBER, CONVENIO, CARTAO, CARTAOSOMENTEDEBITO, TICKET, FINANCEIRA)
VALUES ('04', 'Convênio', 1, 'N', 'N', 'N', 'N', 'S', 'N', 'N', 'N', 'N');
INSERT INTO FORMAPAGTOECF (CODIGO, DESCRICAO, PRECOUTILIZAR, CHEQUE, CHEQUESOMENTEAVISTA, DINHEIRO, RECEBER, CONVENIO, CARTAO, CARTAOSOMENTEDEBITO, TICKET, FINANCEIRA)
VALUES ('05', 'A Prazo', 1, 'N', 'N', 'N', 'S', 'N', 'N', 'N', 'N', 'N');
INSERT INTO FORMAPAGTOECF (CODIGO, DESCRICAO, PRECOUTILIZAR, CHEQUE, CHEQUESOMENTEAVISTA, DINHEIRO, RECEBER, CONVENIO, CARTAO, CARTAOSOMENTEDEBITO, TICKET, FINANCEIRA)
VALUES ('06', 'Cheque Pré', 1, 'S', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N');
INSERT INTO FORMAPAGTOECF (CODIGO, DESCRICAO, PRECOUTILIZAR, CHEQUE, CHEQUESOMENTEAVISTA, DINHEIRO, RECEBER, CONVENIO, CARTAO, CARTAOSOMENTEDEBITO, TICKET, FINANCEIRA)
VALUES ('07', 'Ticket', 1, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'S', 'N');
INSERT INTO FORMAPAGTOECF (CODIGO, DESCRICAO, PRECOUTILIZAR, CHEQUE, CHEQUESOMENTEAVISTA, DINHEIRO, RECEBER, CONVENIO, CARTAO, CARTAOSOMENTEDEBITO, TICKET, FINANCEIRA)
VALUES ('09', 'Financeira', 1, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'S');

INSERT INTO CartCon (Codigo, Nome, Percdesc, Codcliente, Codprazo, Diavencimento, Bandeira, NumeroParcelas, Indice, ContaCxa, CartaoDebito, Desativado, tipo)
VALUES ('0001', 'REDE CARTÕES CRÉDITO', 0, '00000000', '030', '', '9', 1, 0, '1010002', 'N', 'N', '1');
INSERT INTO CartCon (Codigo, Nome, Percdesc, Codcliente, Codprazo, Diavencimento, Bandeira, NumeroParcelas, Indice, ContaCxa, CartaoDebito, Desativado, tipo)
VALUES ('0002', 'REDE CARTÕES DÉBITO', 0, '00000000', '000', '', '9', 1, 0, '1010001', 'S', 'N', '1');
INSERT INTO CartCon (Codigo, Nome, Percdesc, Codcliente, Codprazo, Diavencimento, Bandeira, NumeroParcelas, Indice, ContaCxa, CartaoDebito, Desativado, tipo)
VALUES ('0003', 'CONVÊNIO EMPRESA EXEMPLO', 5, '00000002', '030', '10', '', 1, 0, '1010002', 'N', 'N', '2');
INSERT INTO CartCon (Codigo, Nome, Percdesc, Codcliente, Codprazo, Diavencimento, Bandeira, NumeroParcelas, Indice, ContaCxa, CartaoDebito, Desativado, tipo)
VALUES ('0004', 'CONVÊNIO ASSOCIAÇÃO', 10, '00000002', '003', '10', '', 3, 0, '1010002', 'N', 'N', '2');
-- The networks above take no TEF manager (Bandeira 9); this one goes through the first
-- file-exchange manager, so the till offers it only once [TEF] switches that manager on.
INSERT INTO CartCon (Codigo, Nome, Percdesc, Codcliente, Codprazo, Diavencimento, Bandeira, NumeroParcelas, Indice, ContaCxa, CartaoDebito, Desativado, tipo)
VALUES ('0020', 'CARTÕES PELO TEF', 0, '00000000', '030', '', '1', 1, 0, '1010002', 'N', 'N', '1');

INSERT INTO Bancos (CodBanco, NomeBanco) VALUES ('0001', 'BANCO DO BRASIL');
INSERT INTO Bancos (CodBanco, NomeBanco) VALUES ('0104', 'CAIXA ECONÔMICA FEDERAL');
INSERT INTO Bancos (CodBanco, NomeBanco) VALUES ('0237', 'BRADESCO');
INSERT INTO Bancos (CodBanco, NomeBanco) VALUES ('0341', 'ITAÚ');
INSERT INTO TiposMidia (CodigoMidia, DescricaoMidia, Ativo) VALUES ('0001', 'INDICAÇÃO', 'S');

-- The demonstration printer; numSerie is scrambled like the back office stores it.
INSERT INTO PDVFISC (codempresa, maquina, NumeroMaquina, CodigoNacional, numSerie, MFAdicional, TipoECF, Marca, Modelo,
                     VersaoSB, DataInstalacaoSB, HoraInstalacaoSB, NumeroOrdemECF)
VALUES ('01', '001', '1', '000000', '049048048048048048048048048048048048079077069068', ' ', 'ECF-IF',
        'DEMONSTRAÇÃO', 'DEMONSTRAÇÃO', '01.00.00', '', '', '0001');

-- Open receivables of customer 00000001 for the settlement from the functions menu.
INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Vencimento, Dt_Emissao, ValorDocto, ValorPago,
                     ValorDesc, Situacao)
VALUES ('01', 'FI', '12/1', '00000001', '2026-01-10', '2025-12-10', 60, 0, 0, '1');
INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Vencimento, Dt_Emissao, ValorDocto, ValorPago,
                     ValorDesc, Situacao)
VALUES ('01', 'FI', '13/1', '00000001', '2026-02-10', '2025-12-10', 40, 0, 0, '1');
-- A fuel station's forecourt, used when ParamEcf.UsaPosto is 'S': three fuels, their
-- tanks, six nozzles on three pumps and the shifts an operator opens.
INSERT INTO GruProd (CodGrupo, Descricao) VALUES ('007', 'COMBUSTÍVEIS');
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000101', '7891000001011', 'GC', 'GASOLINA COMUM', 'R', 0, 'LT', 5.89, 0, 0, 100, 'S', '060', '007', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000102', '7891000001028', 'ET', 'ETANOL HIDRATADO', 'R', 0, 'LT', 3.99, 0, 0, 100, 'S', '060', '007', 'S', 0);
INSERT INTO Produto (CodProd, Referencia, RefFabricante, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss)
VALUES ('000103', '7891000001035', 'DS10', 'ÓLEO DIESEL S10', 'R', 0, 'LT', 5.49, 0, 0, 100, 'S', '060', '007', 'S', 0);
INSERT INTO CompProd (CodEmpresa, CodProd, CodGrade, Estoque)
SELECT '01', p.CodProd, '0000', 15000 FROM Produto p WHERE p.CodGrupo = '007';
INSERT INTO TANQUES (CODEMPRESA, CODTANQUE, DESCRICAO, CODPROD) VALUES ('01', '01/01', 'TANQUE GASOLINA', '000101');
INSERT INTO TANQUES (CODEMPRESA, CODTANQUE, DESCRICAO, CODPROD) VALUES ('01', '01/02', 'TANQUE ETANOL', '000102');
INSERT INTO TANQUES (CODEMPRESA, CODTANQUE, DESCRICAO, CODPROD) VALUES ('01', '01/03', 'TANQUE DIESEL', '000103');
-- A fuelling typed at the till carries its tank as its grade (the tank code's characters
-- 1-2 and 4-5), and its item's stock is looked up under that grade: each fuel also holds
-- its stock per tank. The pump controller's fuellings carry grade '0000' (above).
INSERT INTO CompProd (CodEmpresa, CodProd, CodGrade, Estoque)
SELECT t.CODEMPRESA, t.CODPROD, SUBSTRING(t.CODTANQUE FROM 1 FOR 2) || SUBSTRING(t.CODTANQUE FROM 4 FOR 2), 15000
FROM TANQUES t;
INSERT INTO BOMBAS (CODBICO, DESCRICAO, ENCERRANTEINI, CodEmpresa, PrecoPista, PrecoVenda, Ativo, ViraBomba, PrecoDiferenciado, CodConcentrador, JaEncerrou, CodProdOrig, statusbico, CODTANQUE)
VALUES ('01/01', 'GASOLINA COMUM', 125030.512, '01', 5.89, 5.89, 'S', 0, 'N', '01', 0, '000101', 'L', '01/01');
INSERT INTO BOMBAS (CODBICO, DESCRICAO, ENCERRANTEINI, CodEmpresa, PrecoPista, PrecoVenda, Ativo, ViraBomba, PrecoDiferenciado, CodConcentrador, JaEncerrou, CodProdOrig, statusbico, CODTANQUE)
VALUES ('01/02', 'ETANOL HIDRATADO', 80211.040, '01', 3.99, 3.99, 'S', 0, 'N', '02', 0, '000102', 'L', '01/02');
INSERT INTO BOMBAS (CODBICO, DESCRICAO, ENCERRANTEINI, CodEmpresa, PrecoPista, PrecoVenda, Ativo, ViraBomba, PrecoDiferenciado, CodConcentrador, JaEncerrou, CodProdOrig, statusbico, CODTANQUE)
VALUES ('02/03', 'GASOLINA COMUM', 98412.300, '01', 5.89, 5.89, 'S', 0, 'N', '03', 0, '000101', 'L', '01/01');
INSERT INTO BOMBAS (CODBICO, DESCRICAO, ENCERRANTEINI, CodEmpresa, PrecoPista, PrecoVenda, Ativo, ViraBomba, PrecoDiferenciado, CodConcentrador, JaEncerrou, CodProdOrig, statusbico, CODTANQUE)
VALUES ('02/04', 'ETANOL HIDRATADO', 61007.815, '01', 3.99, 3.99, 'S', 0, 'N', '04', 0, '000102', 'L', '01/02');
INSERT INTO BOMBAS (CODBICO, DESCRICAO, ENCERRANTEINI, CodEmpresa, PrecoPista, PrecoVenda, Ativo, ViraBomba, PrecoDiferenciado, CodConcentrador, JaEncerrou, CodProdOrig, statusbico, CODTANQUE)
VALUES ('03/05', 'ÓLEO DIESEL S10 ADITIVADO', 210334.000, '01', 5.49, 5.49, 'S', 0, 'N', '05', 0, '000103', 'L', '01/03');
INSERT INTO BOMBAS (CODBICO, DESCRICAO, ENCERRANTEINI, CodEmpresa, PrecoPista, PrecoVenda, Ativo, ViraBomba, PrecoDiferenciado, CodConcentrador, JaEncerrou, CodProdOrig, statusbico, CODTANQUE)
VALUES ('03/06', 'ÓLEO DIESEL S10', 190020.250, '01', 5.49, 5.49, 'S', 0, 'N', '06', 0, '000103', 'L', '01/03');
INSERT INTO turnos (codturno, descricao) VALUES ('01', 'TURNO MANHÃ');
INSERT INTO turnos (codturno, descricao) VALUES ('02', 'TURNO TARDE');
INSERT INTO turnos (codturno, descricao) VALUES ('03', 'TURNO NOITE');
-- The customer history of 00000001: invoiced orders, a quote turned into a sale, a
-- document paid late, a cheque, a credit, an invoice and the settings the history reads.
UPDATE ParaCad SET AbrirComboFiliais = 'N', HistMedia3Meses = 'N';
UPDATE ParaRec SET TipoJuros = 'SIMPLES', TipoDiasJuros = '0', FORMAPGTOCARTORIO = '';
UPDATE ParaTlm SET OrdemVctoHistoricoCli = 'V';
UPDATE Cliente SET Dt_Cadastro = '2025-03-01', Observacao = 'Cliente desde março de 2025. Prefere receber as faturas por e-mail.'
WHERE CodCliente = '00000001';
INSERT INTO ForPgto (CodForma, Descricao, DescForma, TipoPagto) VALUES ('001', 'DINHEIRO', 'DINHEIRO', 1);
INSERT INTO ForPgto (CodForma, Descricao, DescForma, TipoPagto) VALUES ('002', 'BOLETO', 'BOLETO', 2);
INSERT INTO IdenMoe (CodMoeda, Descricao, MultDiv) VALUES ('01', 'REAL', 'M');
INSERT INTO Carteir (CodCart, Descricao) VALUES ('001', 'CARTEIRA SIMPLES');
UPDATE DocuRec SET CodBanco = '0001', CodCart = '001', CodMoeda = '01', Anotacoes = 'Cliente pediu prorrogação por telefone.'
WHERE CodCliente = '00000001';
INSERT INTO PedidoC (CodEmpresa, TipoPedido, CodPedido, CODCLIENTE, DATAPEDIDO, CODPRAZO, FATURADO, DESCONTOVLR, TOTALPEDIDO)
VALUES ('01', 'PV', '00000101', '00000001', '2025-10-05', '000', 'S', 0, 149.40);
INSERT INTO PedidoC (CodEmpresa, TipoPedido, CodPedido, CODCLIENTE, DATAPEDIDO, CODPRAZO, FATURADO, DESCONTOVLR, TOTALPEDIDO)
VALUES ('01', 'PV', '00000102', '00000001', '2025-12-10', '003', 'S', 0, 100.00);
INSERT INTO PedidoC (CodEmpresa, TipoPedido, CodPedido, CODCLIENTE, DATAPEDIDO, CODPRAZO, FATURADO, DESCONTOVLR, TOTALPEDIDO)
VALUES ('01', 'PV', '00000103', '00000001', '2026-11-20', '000', 'S', 0, 49.80);
INSERT INTO PedidoI (CodEmpresa, TipoPedido, CodPedido, CodCliente, CodProd, CodGrade, QUANTIDADE, PRECOUNIT, DESCONTOVLR, TotalRateado, UNIDADESAIDA)
VALUES ('01', 'PV', '00000101', '00000001', '000001', '0000', 6, 24.90, 0, 149.40, 'UN');
INSERT INTO PedidoI (CodEmpresa, TipoPedido, CodPedido, CodCliente, CodProd, CodGrade, QUANTIDADE, PRECOUNIT, DESCONTOVLR, TotalRateado, UNIDADESAIDA)
VALUES ('01', 'PV', '00000103', '00000001', '000001', '0000', 2, 24.90, 0, 49.80, 'UN');
INSERT INTO OrcCabe (CodEmpresa, codorc, codcliente, NomeCliente, dataorcamento, TotalOrcamento, CodPrazo, CodigoFeed,
                     NumParc, VlrParc01, VencParc01, TipoPedidoExp, CodPedidoExp)
VALUES ('01', '00000201', '00000001', 'MARIA DA CONCEIÇÃO SILVA', '2025-10-01', 149.40, '000', '00000101',
        1, 149.40, '2025-10-05', 'PV', '00000101');
INSERT INTO OrcItem (CodEmpresa, CodOrc, Sequencia, CodProd, CodGrade, PrecoUnit, Quantidade, UnidadeSaida)
VALUES ('01', '00000201', 1, '000001', '0000', 24.90, 6, 'UN');
INSERT INTO DocuRec (CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Vencimento, Dt_Emissao, ValorDocto, ValorPago,
                     ValorDesc, Situacao, CodMoeda)
VALUES ('01', 'FI', '10/1', '00000001', '2025-11-10', '2025-10-05', 149.40, 149.40, 0, '2', '01');
INSERT INTO Movirec (IdMovirec, CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Vencimento, Dt_Movimento, ValorMov, TipoMov, CodFormaPgto)
VALUES (9001, '01', 'FI', '10/1', '00000001', '2025-11-10', '2025-10-05', 149.40, '01', '');
INSERT INTO Movirec (IdMovirec, CodEmpresa, TipoDocto, CodDocto, CodCliente, Dt_Vencimento, Dt_Movimento, ValorMov, TipoMov, CodFormaPgto)
VALUES (9002, '01', 'FI', '10/1', '00000001', '2025-11-10', '2025-11-17', 149.40, '04', '001');
INSERT INTO PreTerc (CODEMPRESA, CODBANCO, CODAGEN, CONTA, NUMCHEQUE, DT_EMISSAO, DT_ENTRADA, CODCLIENTE, CGCCPF,
                     VLRCHEQUE, LANCADO, CHDEVOLVIDO, VENDEDOR)
VALUES ('01', '0001', '1234', '12345-6', '000101', '2025-12-10', '2025-12-10', '00000001', '12345678909', 100.00, 'S', 'N', '0001');
INSERT INTO Creditos (IdCredito, CodEmpresa, TipoDocumento, Documento, CodCliente, TipoRegistro, DataMovimento,
                      ValorMovimento, ValorAproveitado)
VALUES (9001, '01', 'PV', '00000102', '00000001', 'C', '2025-12-10', 30.00, 10.00);
INSERT INTO Creditos (IdCredito, CodEmpresa, TipoDocumento, Documento, CodCliente, TipoRegistro, TipoDocumentoBaixa,
                      DocumentoBaixa, DataMovimento, ValorMovimento)
VALUES (9002, '01', 'PV', '00000102', '00000001', 'M', 'PV', '00000103', '2026-11-20', 10.00);
INSERT INTO NFSAIDC (CODEMPRESA, NUMNF, SERIE, DT_EMISSAO, CODCLIENTE, CODPRAZO, DESCONTOPERC, DESCONTOVLR, TOTALICM,
                     TOTALNF, CANCELADO, Anotacoes)
VALUES ('01', '000010', '1', '2025-10-05', '00000001', '000', 0, 0, 25.40, 149.40, 'N', 'Entrega agendada para a manhã.');
INSERT INTO NFSAIDI (CODEMPRESA, NUMNF, SERIE, ITEM, CODPROD, QUANTIDADE, PRECOUNIT, DESCONTOVLR, BASEICM, ALIQICM,
                     CODGRADE, UNIDADESAIDA)
VALUES ('01', '000010', '1', 1, '000001', 6, 24.90, 0, 149.40, 17, '0000', 'UN');
-- What the closing's payment dialogs offer: a finance company with a plan of ten at 0,1,
-- two carriers and two change cheques for a fuel station's freight letters and change,
-- and MARIA's weekly contract (on Fridays) with freight letters, used in fuel mode.
INSERT INTO Financeira (CODFINANCEIRA, DESCRICAO, VENDESEMENTRADA, GERACXA, GERAREC, LIMITEAJUSTEPARCELA, DIASCOMPENSACAO)
VALUES ('01', 'FINANCEIRA EXEMPLO', 'S', 'N', 'N', 0.50, 30);
INSERT INTO PlanosFinanc (CodFinanceira, Codformapgto, Codplano, Descformapgto, Numparc, Coeficientemenos15,
                          Coeficientemenos10, Coeficientemenos5, Coeficiente00, Coeficientemais5, Coeficientemais10,
                          Coeficientemais15, Coeficientemais20, Coeficientemais25, Coeficientemais30, Coeficientemais35,
                          Coeficientemais40, Coeficientemais45, Coeficientemais50, Coeficientemais55, Coeficientemais60,
                          Segurofinanciamento, Tac, Ativo, Entrada)
VALUES ('01', '0001', '0010', '10 VEZES SEM ENTRADA', 10, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1,
        0.1, 0.1, 0.1, 0.1, 0.1, 5.00, 10.00, 'S', 'N');
INSERT INTO TRANSPT (codtranspt, NOME) VALUES ('0001', 'TRANSPORTES RODOVIA LTDA');
INSERT INTO TRANSPT (codtranspt, NOME) VALUES ('0002', 'EXPRESSO CARGAS DO SUL');
INSERT INTO ChequeTroco (CodEmpresa, CodBanco, CodAgencia, Conta, NumCheque, DtCadastro, Emitido, Vencimento, CodTurno,
                         VlrCheque, Controle)
VALUES ('01', '0341', '0123', '45678-9', '000501', '2026-12-01', 'N', '2026-12-20', '', 30.00, '');
INSERT INTO ChequeTroco (CodEmpresa, CodBanco, CodAgencia, Conta, NumCheque, DtCadastro, Emitido, Vencimento, CodTurno,
                         VlrCheque, Controle)
VALUES ('01', '0001', '4321', '98765-0', '000777', '2026-12-02', 'N', '2026-12-22', '', 25.00, '');
INSERT INTO ClienteAut (CodCliente, UsaCartaFrete, UsaNotinhas, usactf, codprazo, tipopagto, diasemanal, diavenc, carencia)
VALUES ('00000001', 'S', 'S', 'N', '030', 2, 6, 0, 0);
-- What the functions menu imports: quote 00000301 and order 00000302 of customer 00000002,
-- dated the day the database is made, so that the import dialogs' search by period (the
-- movement date and the days before it) finds them on that day; an earlier period or the
-- number typed finds them later. A quote is sold once: its sale stamps it with
-- ParaCad.CodigoFeed1 ("ECF"), and with ImpOrcFechado "N" the search no longer lists it and
-- its number is refused; cancelling that coupon releases it again.
UPDATE ParamEcf SET ImportaOrcamento = 'S', ImportaPedido = 'S', ImpOrcFechado = 'N';
INSERT INTO OrcCabe (CodEmpresa, codorc, codcliente, NomeCliente, dataorcamento, VENDATROCA, Frete, TotalOrcamento)
VALUES ('01', '00000301', '00000002', 'COMÉRCIO EXEMPLO LTDA', 'TODAY', 'V', 0, 100);
INSERT INTO OrcItem (CodEmpresa, CodOrc, Sequencia, CodProd, CodGrade, PrecoUnit, Quantidade, DescontoVlr, UnidadeSaida)
VALUES ('01', '00000301', 1, '000001', '0000', 30, 1, 0, 'UN');
INSERT INTO OrcItem (CodEmpresa, CodOrc, Sequencia, CodProd, CodGrade, PrecoUnit, Quantidade, DescontoVlr, UnidadeSaida)
VALUES ('01', '00000301', 2, '000002', '0000', 70, 1, 0, 'UN');
INSERT INTO PedidoC (CodEmpresa, TipoPedido, CodPedido, CodCliente, DataPedido, Faturado, TotalPedido)
VALUES ('01', '55', '00000302', '00000002', 'TODAY', 'S', 50);
INSERT INTO PedidoI (CodEmpresa, TipoPedido, CodPedido, CodCliente, CodProd, CodGrade, Quantidade, PrecoUnit,
                     DescontoVlr, UnidadeSaida)
VALUES ('01', '55', '00000302', '00000002', '000001', '0000', 1, 25, 0, 'UN');
INSERT INTO PedidoI (CodEmpresa, TipoPedido, CodPedido, CodCliente, CodProd, CodGrade, Quantidade, PrecoUnit,
                     DescontoVlr, UnidadeSaida)
VALUES ('01', '55', '00000302', '00000002', '000002', '0000', 1, 25, 0, 'UN');
