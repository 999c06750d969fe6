<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>qdx::FrmMain</name>
    <message>
        <source> Config Manager </source>
        <translation>配置管理</translation>
    </message>
    <message>
        <source> Edit Config </source>
        <translation>编辑配置</translation>
    </message>
    <message>
        <source>Remote supervision</source>
        <translation>远程监控</translation>
    </message>
    <message>
        <source>Setup </source>
        <translation>安装</translation>
    </message>
    <message>
        <source>Adjust</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>No serial port found. Map one with QDXTOOL_PORTS or in the [ports] group of %1.</source>
        <translation>未找到串口。请用 QDXTOOL_PORTS 或在 %1 的 [ports] 组中指定串口。</translation>
    </message>
    <message>
        <source>%1 opened; it could not be kept for the next run in %2: %3</source>
        <translation>%1 已打开，但无法记入 %2 以供下次运行使用：%3</translation>
    </message>
    <message>
        <source>%1: connecting to %2…</source>
        <translation>%1：正在连接 %2…</translation>
    </message>
    <message>
        <source>The palette could not be kept for the next run in %1: %2</source>
        <translation>配色无法保存到 %1 以供下次运行：%2</translation>
    </message>
    <message>
        <source>The last read, write, load or save of the configuration</source>
        <translation>最近一次读取、写入、载入或保存配置</translation>
    </message>
</context>
<context>
    <name>qdx::LastReadingLabel</name>
    <message>
        <source>The values shown are not live: they are those of the last good poll, and stay until the controller answers again.</source>
        <translation>显示的数值不是实时的：它们来自最后一次成功的轮询，在控制器重新应答之前保持不变。</translation>
    </message>
</context>
<context>
    <name>qdx::PortIndicator</name>
    <message>
        <source>%1 (connection dropped, made again on the next exchange)</source>
        <translation>%1（连接已断开，下次通讯时重新连接）</translation>
    </message>
    <message>
        <source>The gateway this port leads to</source>
        <translation>此端口所连接的网关</translation>
    </message>
    <message>
        <source>The serial device this port opens</source>
        <translation>此端口打开的串口设备</translation>
    </message>
</context>
<context>
    <name>qdx::PortsDialog</name>
    <message>
        <source>Ports</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Connect time-out for gateways:</source>
        <translation>网关连接超时：</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>set by QDXTOOL_PORTS</source>
        <translation>由 QDXTOOL_PORTS 设定</translation>
    </message>
    <message>
        <source>serial device</source>
        <translation>串口设备</translation>
    </message>
    <message>
        <source>in use</source>
        <translation>使用中</translation>
    </message>
    <message>
        <source>checking…</source>
        <translation>正在检查…</translation>
    </message>
    <message>
        <source>The connect time-out must be a number of seconds from %1 to %2.</source>
        <translation>连接超时必须是 %1 到 %2 之间的秒数。</translation>
    </message>
    <message>
        <source>Nothing was saved:
%1</source>
        <translation>未保存任何内容：
%1</translation>
    </message>
    <message>
        <source>The ports could not be saved in %1: %2</source>
        <translation>端口无法保存到 %1：%2</translation>
    </message>
    <message>
        <source>The ports were saved; the connect time-out could not be saved in %1: %2</source>
        <translation>端口已保存；连接超时无法保存到 %1：%2</translation>
    </message>
    <message>
        <source>Each COM name leads to a serial device (/dev/ttyUSB0) or to a gateway on the network: rtu-tcp://HOST:PORT for the serial frames over TCP, modbus-tcp://HOST[:PORT] for Modbus TCP. A name left empty takes the next serial device the system lists. Writes (configuration, counters, calibration) go to slave 0, which every controller on the line takes, or to the module address alone: choose the module address on a line that holds several controllers.</source>
        <translation>每个 COM 名称对应一个串口设备（/dev/ttyUSB0）或网络上的网关：rtu-tcp://主机:端口 通过 TCP 传送串口帧，modbus-tcp://主机[:端口] 使用 Modbus TCP。留空的名称使用系统列出的下一个串口设备。写入（配置、计数器、校准）发往从站 0（线上每台控制器都会接收），或只发往模块地址：一条线上有多台控制器时请选择模块地址。</translation>
    </message>
    <message>
        <source>writes to slave 0</source>
        <translation>写入发往从站 0</translation>
    </message>
    <message>
        <source>writes to the module</source>
        <translation>写入发往模块</translation>
    </message>
    <message>
        <source>Slave 0: every controller on the line takes each write. The module: only the controller at the module address takes it and echoes it.</source>
        <translation>从站 0：线上每台控制器都接收每次写入。模块：只有该模块地址的控制器接收并回应。</translation>
    </message>
    <message>
        <source>The ports were saved; where their writes go could not be saved in %1: %2</source>
        <translation>端口已保存；写入方式无法保存到 %1：%2</translation>
    </message>
</context>
<context>
    <name>qdx::SetupPage</name>
    <message>
        <source>Communications settings</source>
        <translation>通信设置</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>COM port :</source>
        <translation>串口 :</translation>
    </message>
    <message>
        <source>Time_out :</source>
        <translation>超时 :</translation>
    </message>
    <message>
        <source>Baud rate :</source>
        <translation>波特率 :</translation>
    </message>
    <message>
        <source>Data Bit :</source>
        <translation>数据位 :</translation>
    </message>
    <message>
        <source>Parity bit :</source>
        <translation>校验位 :</translation>
    </message>
    <message>
        <source>No</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Stop bit :</source>
        <translation>停止位 :</translation>
    </message>
    <message>
        <source>Security settings</source>
        <translation>安全设置</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>技术员</translation>
    </message>
    <message>
        <source>Engineer</source>
        <translation>工程师</translation>
    </message>
    <message>
        <source>%1 (held by another program)</source>
        <translation>%1（被其他程序占用）</translation>
    </message>
    <message>
        <source>Ports…</source>
        <translation>端口…</translation>
    </message>
    <message>
        <source>Map COM1 to COM16 to serial devices or to gateways on the network</source>
        <translation>将 COM1 至 COM16 对应到串口设备或网络上的网关</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>外观</translation>
    </message>
    <message>
        <source>Desktop's own</source>
        <translation>跟随桌面</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>The colours of the windows, the plots and the lamps; kept for the next run</source>
        <translation>窗口、曲线图和指示灯的颜色；下次运行时保留</translation>
    </message>
    <message>
        <source>Palette :</source>
        <translation>配色 :</translation>
    </message>
</context>
<context>
    <name>qdx::ToolSession</name>
    <message>
        <source>%1 was not opened: the operator level has no settings editor</source>
        <translation>未打开 %1：操作员级别没有设置编辑器</translation>
    </message>
</context>
</TS>