<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>LineWrites</name>
    <message>
        <source>"%1" is no module address from 1 to 254</source>
        <translation>“%1”不是 1 到 254 的模块地址</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 和 %2</translation>
    </message>
    <message>
        <source>writes go to module %1 alone</source>
        <translation>写入只发往模块 %1</translation>
    </message>
    <message>
        <source>writes go to slave 0, which every controller on the line takes</source>
        <translation>写入发往从站 0，线上每台控制器都会接收</translation>
    </message>
    <message>
        <source> (%1)</source>
        <translation>（%1）</translation>
    </message>
    <message>
        <source>%1 holds modules %2%3, and a write to slave 0 reaches every one of them; nothing was written. Send the writes of %1 to the module address: writes = module</source>
        <translation>%1 上有模块 %2%3，发往从站 0 的写入会到达每一台；未写入任何内容。请在“端口”对话框中把 %1 设为“写入发往模块”</translation>
    </message>
    <message>
        <source>module %1</source>
        <translation>模块 %1</translation>
    </message>
    <message>
        <source>modules %1</source>
        <translation>模块 %1</translation>
    </message>
    <message>
        <source>%1 also holds %2%3, and its writes go to slave 0, which every controller on the line takes; nothing was written. Send the writes of %1 to the module address: writes = module</source>
        <translation>%1 上还有%2%3，而它的写入发往从站 0，线上每台控制器都会接收；未写入任何内容。请在“端口”对话框中把 %1 设为“写入发往模块”</translation>
    </message>
    <message>
        <source>the writes on %1 go to slave 0: every controller on the line takes them, not only module %2 (writes = module sends them to module %2 alone)</source>
        <translation>%1 上的写入发往从站 0：线上每台控制器都会接收，不只是模块 %2（在“端口”对话框中选“写入发往模块”则只发往模块 %2）</translation>
    </message>
    <message>
        <source>more than one controller answered a write to slave 0: each of them took the value</source>
        <translation>不止一台控制器应答了发往从站 0 的写入：每一台都接收了该值</translation>
    </message>
</context>
<context>
    <name>LinkMessages</name>
    <message>
        <source>Write error</source>
        <translation>写入错误</translation>
    </message>
    <message>
        <source>Communication failure!</source>
        <translation>通讯失败！</translation>
    </message>
    <message>
        <source>Warning</source>
        <comment>port choice</comment>
        <extracomment>%1 is the port number; the Chinese text reads "Com%1口打开错误！请重新设置！"</extracomment>
        <translation>通讯口设置错误</translation>
    </message>
    <message>
        <source>The Com%1 can't open! Please select other one!</source>
        <translation>Com%1口打开错误！请重新设置！</translation>
    </message>
    <message>
        <source>no answer within %1 s</source>
        <translation>%1 秒内无应答</translation>
    </message>
    <message>
        <source>%1 within %2 s</source>
        <extracomment>%1 says how many bytes came, e.g. "3 of 7 bytes came back"</extracomment>
        <translation>%2 秒内%1</translation>
    </message>
    <message>
        <source>the port went away</source>
        <translation>串口已断开</translation>
    </message>
    <message>
        <source>the port went away (%1)</source>
        <translation>串口已断开（%1）</translation>
    </message>
    <message>
        <source>the port is not open</source>
        <translation>串口未打开</translation>
    </message>
    <message>
        <source>the request could not be sent (%1)</source>
        <translation>请求无法发送（%1）</translation>
    </message>
    <message>
        <source>%1 cannot be sent in a request</source>
        <translation>%1 无法在请求中发送</translation>
    </message>
    <message>
        <source>another exchange with the controller is in progress</source>
        <translation>另一个与控制器的通讯正在进行</translation>
    </message>
    <message>
        <source>waiting for the controller… (up to %1 s)</source>
        <translation>正在等待控制器…（最长 %1 秒）</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1; next attempt in %2 s</source>
        <extracomment>%1 says why the connection failed, e.g. "192.0.2.7:4001 refused the connection"</extracomment>
        <translation>%1；%2 秒后再试</translation>
    </message>
    <message>
        <source>%1 before an answer came</source>
        <extracomment>%1 is e.g. "192.0.2.7:4001 closed the connection", %2 e.g. "3 of 7 bytes came back"</extracomment>
        <translation>%1，未收到应答</translation>
    </message>
    <message>
        <source>%1 after %2</source>
        <translation>%1（此前%2）</translation>
    </message>
    <message>
        <source>no answer within %1 s, only a late reply to an earlier request (thrown away)</source>
        <translation>%1 秒内无应答，只收到先前请求的迟到应答（已丢弃）</translation>
    </message>
</context>
<context>
    <name>LinkSettings</name>
    <message>
        <source>%1 [link] connect-timeout: "%2" is not a number of seconds from %3 to %4; %5 s holds</source>
        <translation>%1 [link] connect-timeout：“%2”不是 %3 至 %4 之间的秒数；沿用 %5 秒</translation>
    </message>
</context>
<context>
    <name>PortAddress</name>
    <message>
        <source>%1: %2:// is no kind of port; write rtu-tcp://HOST:PORT or modbus-tcp://HOST[:PORT]</source>
        <translation>%1：%2:// 不是一种端口；请写作 rtu-tcp://主机:端口 或 modbus-tcp://主机[:端口]</translation>
    </message>
    <message>
        <source>%1 names no host</source>
        <translation>%1 未指明主机</translation>
    </message>
    <message>
        <source>%1 needs the gateway's port: rtu-tcp://HOST:PORT</source>
        <translation>%1 缺少网关的端口号：rtu-tcp://主机:端口</translation>
    </message>
    <message>
        <source>%1: the port must be a number from 1 to 65535, not "%2"</source>
        <translation>%1：端口号须为 1 至 65535 之间的数字，而不是“%2”</translation>
    </message>
    <message>
        <source>%1: "%2" is no host name or address (an IPv6 address goes in brackets: [::1])</source>
        <translation>%1：“%2”不是主机名或地址（IPv6 地址须加方括号：[::1]）</translation>
    </message>
    <message>
        <source>%1: nothing may follow the port</source>
        <translation>%1：端口号之后不得再有内容</translation>
    </message>
</context>
<context>
    <name>PortTexts</name>
    <message>
        <source>%1 is open</source>
        <translation>%1 已打开</translation>
    </message>
    <message>
        <source>%1 is held by another program</source>
        <translation>%1 被其他程序占用</translation>
    </message>
    <message>
        <source>%1 is not mapped to any device</source>
        <translation>%1 没有对应的设备</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 不存在</translation>
    </message>
    <message>
        <source>%1 is not a serial port</source>
        <translation>%1 不是串口</translation>
    </message>
    <message>
        <source>%1 cannot be opened</source>
        <translation>%1 无法打开</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 无法打开：%2</translation>
    </message>
    <message>
        <source>%1 went away (adapter unplugged or the other side closed); choose the port again once it is back</source>
        <translation>%1 已断开（适配器被拔出或对方已关闭）；恢复后请重新选择串口</translation>
    </message>
    <message>
        <source>%1: permission denied; add your user to the %2 group (sudo usermod -aG %2 $USER) and log in again</source>
        <translation>%1：没有权限；请把用户加入 %2 组（sudo usermod -aG %2 $USER）后重新登录</translation>
    </message>
    <message>
        <source>%1: permission denied; only %2 can open it</source>
        <translation>%1：没有权限；只有 %2 能打开它</translation>
    </message>
    <message>
        <source>free</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>busy</source>
        <translation>被占用</translation>
    </message>
    <message>
        <source>no permission</source>
        <translation>没有权限</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>不存在</translation>
    </message>
    <message>
        <source>not a serial port</source>
        <translation>不是串口</translation>
    </message>
    <message>
        <source>gone</source>
        <translation>已断开</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <translation>无法打开</translation>
    </message>
    <message>
        <source>%1: "%2" is not COMn=DEVICE; ignored</source>
        <translation>%1：“%2”不是 COMn=设备 的形式；已忽略</translation>
    </message>
    <message>
        <source>%1: %2 is not one of COM1 to COM16; ignored</source>
        <translation>%1：%2 不在 COM1 到 COM16 之内；已忽略</translation>
    </message>
    <message>
        <source>%1: %2 names no device; ignored</source>
        <translation>%1：%2 没有指定设备；已忽略</translation>
    </message>
    <message>
        <source>%1: %2 is named twice; %3 holds</source>
        <translation>%1：%2 被指定了两次；以 %3 为准</translation>
    </message>
    <message>
        <source>%1 takes connections</source>
        <translation>%1 可以连接</translation>
    </message>
    <message>
        <source>%1 refused the connection</source>
        <translation>%1 拒绝了连接</translation>
    </message>
    <message>
        <source>no route to %1</source>
        <translation>没有通往 %1 的路由</translation>
    </message>
    <message>
        <source>%1: no such host</source>
        <translation>%1：找不到该主机</translation>
    </message>
    <message>
        <source>%1 did not take the connection within %2 s</source>
        <translation>%1 在 %2 秒内未接受连接</translation>
    </message>
    <message>
        <source>%1 is a network port; it has not been tried yet</source>
        <translation>%1 是网络端口，尚未尝试连接</translation>
    </message>
    <message>
        <source>%1 closed the connection</source>
        <translation>%1 关闭了连接</translation>
    </message>
    <message>
        <source>the connection to %1 failed: %2</source>
        <translation>与 %1 的连接中断：%2</translation>
    </message>
    <message>
        <source>%1 cannot be reached</source>
        <translation>无法连接 %1</translation>
    </message>
    <message>
        <source>%1 cannot be reached: %2</source>
        <translation>无法连接 %1：%2</translation>
    </message>
    <message>
        <source>reachable</source>
        <translation>可连接</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>拒绝连接</translation>
    </message>
    <message>
        <source>unreachable</source>
        <translation>不可达</translation>
    </message>
    <message>
        <source>unknown host</source>
        <translation>未知主机</translation>
    </message>
    <message>
        <source>not checked</source>
        <translation>未检查</translation>
    </message>
    <message>
        <source>not an address</source>
        <translation>地址无效</translation>
    </message>
    <message>
        <source>%1: %2: %3; ignored</source>
        <translation>%1：%2：%3；已忽略</translation>
    </message>
    <message>
        <source>%1: %2 names no device; %2 cannot be used until it does</source>
        <translation>%1：%2 没有指定设备；在指定设备之前 %2 不能使用</translation>
    </message>
    <message>
        <source>%1: %2: %3; %2 cannot be used until its entry is mended</source>
        <translation>%1：%2：%3；在改正该条目之前 %2 不能使用</translation>
    </message>
    <message>
        <source>%1: %2 is not COMn, COMn.writes or COMn.modules; ignored</source>
        <translation>%1：%2 不是 COMn、COMn.writes 或 COMn.modules；已忽略</translation>
    </message>
    <message>
        <source>%1: %2 takes broadcast or module, not "%3"; ignored</source>
        <translation>%1：%2 只能是 broadcast 或 module，而不是“%3”；已忽略</translation>
    </message>
</context>
<context>
    <name>ReplyTexts</name>
    <message>
        <source>illegal function</source>
        <translation>非法功能</translation>
    </message>
    <message>
        <source>illegal data address</source>
        <translation>非法数据地址</translation>
    </message>
    <message>
        <source>illegal data value</source>
        <translation>非法数据值</translation>
    </message>
    <message>
        <source>slave device failure</source>
        <translation>从站设备故障</translation>
    </message>
    <message>
        <source>acknowledge</source>
        <translation>已确认</translation>
    </message>
    <message>
        <source>slave device busy</source>
        <translation>从站设备忙</translation>
    </message>
    <message>
        <source>memory parity error</source>
        <translation>存储奇偶校验错误</translation>
    </message>
    <message>
        <source>gateway path unavailable</source>
        <translation>网关路径不可用</translation>
    </message>
    <message>
        <source>gateway target device failed to respond</source>
        <translation>网关目标设备无响应</translation>
    </message>
    <message>
        <source>nothing came back</source>
        <translation>没有收到任何数据</translation>
    </message>
    <message>
        <source>%1 of %2 bytes came back</source>
        <extracomment>%1 bytes of a %2-byte reply arrived</extracomment>
        <translation>只收到 %2 字节中的 %1 字节</translation>
    </message>
    <message>
        <source>%1 bytes came back instead of %2</source>
        <translation>收到 %1 字节，而不是 %2 字节</translation>
    </message>
    <message>
        <source>a reply with wrong check bytes</source>
        <translation>应答的校验字节错误</translation>
    </message>
    <message>
        <source>exception %1</source>
        <translation>异常 %1</translation>
    </message>
    <message>
        <source>exception %1, %2</source>
        <translation>异常 %1，%2</translation>
    </message>
    <message>
        <source>a reply from slave %1, not %2</source>
        <translation>来自从站 %1 的应答，而不是 %2</translation>
    </message>
    <message>
        <source>a reply to function %1, not %2</source>
        <translation>功能码 %1 的应答，而不是 %2</translation>
    </message>
    <message>
        <source>a reply carrying %1 data bytes, not %2</source>
        <translation>应答含 %1 个数据字节，而不是 %2 个</translation>
    </message>
    <message>
        <source>the echo of register %1, not %2</source>
        <translation>寄存器 %1 的回送，而不是 %2</translation>
    </message>
    <message>
        <source>an echo of value %1, not %2</source>
        <translation>数值 %1 的回送，而不是 %2</translation>
    </message>
    <message>
        <source>a reply to another request</source>
        <translation>另一个请求的应答</translation>
    </message>
    <message>
        <source>the gateway could not reach the module (exception %1, %2)</source>
        <translation>网关无法连接到模块（异常 %1，%2）</translation>
    </message>
</context>
</TS>